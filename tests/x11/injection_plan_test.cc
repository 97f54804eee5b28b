// How injected Windows key events become X key actions: plain keys, Shift, Alt alone,
// Alt+NumPad entry, Ctrl+Alt as AltGr, keys the keymap lacks, and the end of a burst that
// lets go of everything, a modifier kept down between the keys it modifies.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <bitset>
#include <map>

#include "platform/hooks.h"
#include "platform/x11/x11_injection_plan.h"

namespace platform::x11 {
namespace {

using Kind = XKeyAction::Kind;

constexpr std::uint8_t kShift = 50, kControl = 37, kAlt = 64, kAltGr = 92, kA = 38, kQ = 24,
                       kReturn = 36, kF4 = 70, kNumpad1 = 87, kSpare = 200, kSpareF = 201;
constexpr std::uint8_t kSpareGroup = 1;

std::shared_ptr<const Keymap> TestKeymap() {
  return std::make_shared<const Keymap>(std::vector<KeymapKey>{
      {kA, {XK_a, XK_A}},
      {kQ, {XK_q, XK_Q, XK_at}},
      {kReturn, {XK_Return}},
      {kControl, {XK_Control_L}},
      {kShift, {XK_Shift_L}},
      {kAlt, {XK_Alt_L}},
      {kF4, {XK_F4}},
      {kNumpad1, {XK_KP_End}, XK_KP_1},
      {kAltGr, {XK_ISO_Level3_Shift}},
  });
}

std::optional<SpareSlot> TestSpares(KeySym keysym) {
  static const std::map<KeySym, SpareSlot> bound = {
      {XK_copyright, {kSpare, kSpareGroup, 1}},
      {XK_F13, {kSpareF, 2, 0}},
  };
  const auto it = bound.find(keysym);
  if (it == bound.end()) return std::nullopt;
  return it->second;
}

XKeyAction P(std::uint8_t keycode) { return {Kind::kPress, keycode}; }
XKeyAction R(std::uint8_t keycode) { return {Kind::kRelease, keycode}; }
XKeyAction G(std::uint8_t group) { return {Kind::kLockGroup, group}; }

struct Event {
  std::uint8_t vk;
  bool down;
};
Event Down(std::uint8_t vk) { return {vk, true}; }
Event Up(std::uint8_t vk) { return {vk, false}; }

std::vector<Event> Tap(std::uint8_t vk) { return {Down(vk), Up(vk)}; }

// Alt held, the code's digits typed on the numeric pad, Alt let go: the events the typing
// engine makes for a character no key types.
std::vector<Event> AltNumpad(const char* digits) {
  std::vector<Event> events = {Down(VK_MENU)};
  for (const char* d = digits; *d != '\0'; ++d) {
    const auto vk = static_cast<std::uint8_t>(VK_NUMPAD0 + (*d - '0'));
    events.push_back(Down(vk));
    events.push_back(Up(vk));
  }
  events.push_back(Up(VK_MENU));
  return events;
}

std::vector<Event> Join(std::initializer_list<std::vector<Event>> parts) {
  std::vector<Event> events;
  for (const auto& part : parts) events.insert(events.end(), part.begin(), part.end());
  return events;
}

struct PlanCase {
  const char* what;
  std::vector<Event> events;
  std::vector<XKeyAction> actions;  // Finish's included
};

std::vector<XKeyAction> Plan(const std::vector<Event>& events) {
  InjectionPlan plan(TestKeymap(), 0);
  std::vector<XKeyAction> actions;
  for (const Event& event : events) plan.Add(event.vk, event.down, TestSpares, actions);
  plan.Finish(actions);
  EXPECT_FALSE(plan.HoldsKeys());
  return actions;
}

TEST(InjectionPlan, PlaysEventsAsXActions) {
  const PlanCase cases[] = {
      {"a plain key", Tap('A'), {P(kA), R(kA)}},
      {"Shift around a key",
       Join({{Down(VK_SHIFT)}, Tap('A'), {Up(VK_SHIFT)}}),
       {P(kShift), P(kA), R(kA), R(kShift)}},
      {"an auto-repeat presses again", {Down('A'), Down('A'), Up('A')}, {P(kA), P(kA), R(kA)}},
      {"Alt alone is a tap", Tap(VK_MENU), {P(kAlt), R(kAlt)}},
      {"Alt before another key goes to X first",
       Join({{Down(VK_MENU)}, Tap(VK_F1 + 3), {Up(VK_MENU)}}),
       {P(kAlt), P(kF4), R(kF4), R(kAlt)}},
      {"Alt+NumPad types a character through its spare keycode",
       AltNumpad("0169"),
       {G(kSpareGroup), P(kShift), P(kSpare), R(kSpare), R(kShift), G(0)}},
      {"Alt+NumPad of a character the keymap has types its key",
       AltNumpad("0065"),
       {P(kShift), P(kA), R(kA), R(kShift)}},
      {"the code is taken modulo 256", AltNumpad("321"), {P(kShift), P(kA), R(kA), R(kShift)}},
      {"Alt+NumPad of a control code types its key", AltNumpad("013"), {P(kReturn), R(kReturn)}},
      {"Alt+NumPad of a character nowhere to be had types nothing", AltNumpad("0174"), {}},
      {"the numeric pad without Alt is itself", Tap(VK_NUMPAD0 + 1), {P(kNumpad1), R(kNumpad1)}},
      {"a spare group stays until a plain key needs the base group",
       Join({AltNumpad("0169"), Tap('A')}),
       {G(kSpareGroup), P(kShift), P(kSpare), R(kSpare), R(kShift), G(0), P(kA), R(kA)}},
      {"Ctrl+Alt types a key's AltGr level, Ctrl let go meanwhile",
       Join({{Down(VK_CONTROL), Down(VK_MENU)}, Tap('Q'), {Up(VK_MENU), Up(VK_CONTROL)}}),
       {P(kControl), R(kControl), P(kAltGr), P(kQ), R(kQ), R(kAltGr), P(kControl), R(kControl)}},
      {"Ctrl+Alt on a key without an AltGr level stays Ctrl+Alt",
       Join({{Down(VK_CONTROL), Down(VK_MENU)}, Tap('A'), {Up(VK_MENU), Up(VK_CONTROL)}}),
       {P(kControl), P(kAlt), P(kA), R(kA), R(kAlt), R(kControl)}},
      {"a key the keymap lacks is typed whole on its spare keycode",
       Tap(0x7C),
       {G(2), P(kSpareF), R(kSpareF), G(0)}},
      {"the end of a burst lets go of what is still down",
       {Down(VK_SHIFT), Down(VK_CONTROL), Down('A')},
       {P(kShift), P(kControl), P(kA), R(kA), R(kControl), R(kShift)}},
      {"a release of a key the program did not press lets go of it (the user holds it)",
       {Up('A'), Up(VK_SHIFT), Up(VK_MENU)},
       {R(kA), R(kShift), R(kAlt)}},
  };
  for (const PlanCase& c : cases) EXPECT_EQ(Plan(c.events), c.actions) << c.what;
}

TEST(InjectionPlan, AModifierLetGoAndPressedAgainAtOnceStaysDown) {
  const auto shifted = [](std::uint8_t vk) {
    return Join({{Down(VK_SHIFT)}, Tap(vk), {Up(VK_SHIFT)}});
  };
  const auto with_ctrl = [](std::uint8_t vk) {
    return Join({{Down(VK_CONTROL)}, Tap(vk), {Up(VK_CONTROL)}});
  };
  const PlanCase cases[] = {
      {"Shift across two capitals",
       Join({shifted('A'), shifted('Q')}),
       {P(kShift), P(kA), R(kA), P(kQ), R(kQ), R(kShift)}},
      {"Ctrl across two shortcuts",
       Join({with_ctrl('A'), with_ctrl('A')}),
       {P(kControl), P(kA), R(kA), P(kA), R(kA), R(kControl)}},
      {"a key typed twice is two taps", Join({Tap('A'), Tap('A')}), {P(kA), R(kA), P(kA), R(kA)}},
      {"Shift goes up before a small letter",
       Join({shifted('A'), Tap('A')}),
       {P(kShift), P(kA), R(kA), R(kShift), P(kA), R(kA)}},
  };
  for (const PlanCase& c : cases) {
    InjectionPlan plan(TestKeymap(), 0);
    std::vector<XKeyAction> actions;
    for (const Event& event : c.events) plan.Add(event.vk, event.down, TestSpares, actions);
    plan.Finish(actions);
    plan.JoinModifierTaps(actions);
    EXPECT_EQ(actions, c.actions) << c.what;
  }
}

TEST(InjectionPlan, AKeyHeldElsewhereIsLetGoBeforeThePlanPressesIt) {
  // X drops the press of a key that is down already: the Enter the user has not let go yet
  // would swallow the Enter of the text.
  std::bitset<256> held;
  held[kReturn] = true;
  held[kShift] = true;
  InjectionPlan plan(TestKeymap(), 0, held);
  std::vector<XKeyAction> actions;
  for (const Event& event : Join({Tap(VK_RETURN), Tap(VK_RETURN), {Up(VK_SHIFT)}, Tap('A')})) {
    plan.Add(event.vk, event.down, TestSpares, actions);
  }
  plan.Finish(actions);
  EXPECT_EQ(actions, (std::vector<XKeyAction>{R(kReturn), P(kReturn), R(kReturn), P(kReturn),
                                              R(kReturn), R(kShift), P(kA), R(kA)}))
      << "each let go once, the held Shift by the program's own release";
}

TEST(InjectionPlan, SpareKeysymsAreAskedForOnlyWhenTheKeymapLacksThem) {
  InjectionPlan plan(TestKeymap(), 0);
  std::vector<KeySym> asked;
  const SpareFinder note = [&asked](KeySym keysym) -> std::optional<SpareSlot> {
    asked.push_back(keysym);
    return std::nullopt;
  };
  std::vector<XKeyAction> actions;
  for (const Event& event : Join({AltNumpad("0065"), AltNumpad("0169"), Tap(0x7C)})) {
    plan.Add(event.vk, event.down, note, actions);
  }
  EXPECT_EQ(asked, (std::vector<KeySym>{XK_copyright, XK_F13}));
}

}  // namespace
}  // namespace platform::x11
