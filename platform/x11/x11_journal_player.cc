#include "platform/x11/x11_journal_player.h"

namespace platform::x11 {

DelayedPost::DelayedPost() : thread_([this] { Run(); }) {}

DelayedPost::~DelayedPost() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void DelayedPost::Post(std::chrono::milliseconds delay, HWND window, UINT message, WPARAM wparam) {
  {
    std::lock_guard lock(mutex_);
    request_ = Request{std::chrono::steady_clock::now() + delay, window, message, wparam};
  }
  changed_.notify_all();
}

void DelayedPost::Cancel() {
  {
    std::lock_guard lock(mutex_);
    request_.reset();
  }
  changed_.notify_all();
}

void DelayedPost::Run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (!request_) {
      changed_.wait(lock);
      continue;
    }
    const Request request = *request_;
    if (changed_.wait_until(lock, request.due) == std::cv_status::no_timeout) continue;
    request_.reset();
    lock.unlock();
    PostMessage(request.window, request.message, request.wparam, 0);
    lock.lock();
  }
}

JournalPlayer::JournalPlayer(std::function<void(const EVENTMSG&)> play,
                             std::function<void(JournalPace)> pace, std::function<bool()> behind)
    : play_(std::move(play)), pace_(std::move(pace)), behind_(std::move(behind)), window_(*this) {}

void JournalPlayer::SetInstalled(bool installed) {
  installed_ = installed;
  if (!installed) {
    later_.Cancel();
    if (pace_) pace_(JournalPace::kStopped);
    return;
  }
  PostMessage(window_.handle(), kPlayMessage, ++generation_, 0);
}

LRESULT JournalPlayer::HandleMessage(UINT message, WPARAM wparam, LPARAM) {
  if (message == kPlayMessage) Play(wparam);
  return 0;
}

void JournalPlayer::KeyboardCaughtUp() {
  if (behind_ && behind_()) return;
  const WPARAM generation = waiting_generation_.exchange(0);
  if (generation != 0) PostMessage(window_.handle(), kPlayMessage, generation, 0);
}

bool JournalPlayer::WaitForKeyboard(WPARAM generation) {
  if (!behind_ || !behind_()) return false;
  waiting_generation_ = generation;
  // The keyboard may have caught up before the wait was noted: then no one would wake us.
  if (behind_()) return true;
  return waiting_generation_.exchange(0) == 0;
}

void JournalPlayer::Tell(WPARAM generation, JournalPace pace) {
  if (told_generation_ == generation && (told_ == pace || told_ == JournalPace::kPaced)) return;
  told_generation_ = generation;
  told_ = pace;
  if (pace_) pace_(pace);
}

void JournalPlayer::Play(WPARAM generation) {
  for (int i = 0; i < kEventsPerTurn; ++i) {
    if (!installed_ || generation != generation_) return;
    if (WaitForKeyboard(generation)) return;
    EVENTMSG event{};
    const LRESULT wait = RunJournalGetNext(event);
    // The hook may have ended the playback inside the request: nothing to play then.
    if (!installed_ || generation != generation_) return;
    if (wait > 0) {
      Tell(generation, JournalPace::kPaced);
      later_.Post(std::chrono::milliseconds(wait), window_.handle(), kPlayMessage, generation);
      return;
    }
    Tell(generation, JournalPace::kFlatOut);
    play_(event);
    RunJournalSkip();
  }
  PostMessage(window_.handle(), kPlayMessage, generation, 0);
}

}  // namespace platform::x11
