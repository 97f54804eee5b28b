#include "platform/x11/x11_clipboard.h"

#include <algorithm>

#include "platform/x11/x11_clipboard_text.h"

namespace platform::x11 {
namespace {

constexpr UINT kFirstRegisteredFormat = 0xC000;

bool IsTextTarget(const std::string& name) {
  return name == "UTF8_STRING" || name == "STRING" || name == "TEXT" ||
         name == "text/plain;charset=utf-8";
}

}  // namespace

void X11Clipboard::Empty() {
  std::lock_guard lock(mutex_);
  give_back_.reset();
  blocks_.clear();
  selections_->Own(Offer());
}

void X11Clipboard::SetData(UINT format, std::string block) {
  std::lock_guard lock(mutex_);
  FollowGivenBack();
  give_back_.reset();
  // Data left from before another client took the clipboard is not offered again.
  if (!selections_->owns_clipboard()) blocks_.clear();
  blocks_[format] = std::move(block);
  selections_->Own(Offer());
}

std::optional<std::string> X11Clipboard::GetData(UINT format) {
  {
    std::lock_guard lock(mutex_);
    FollowGivenBack();
    if (selections_->owns_clipboard()) {
      const auto it = blocks_.find(format);
      if (it == blocks_.end()) return std::nullopt;
      return it->second;
    }
  }
  if (format == CF_TEXT) return ReadText();
  const std::optional<std::string> name = NameOf(format);
  if (!name) return std::nullopt;
  std::optional<SelectionData> data = selections_->Read(*name);
  if (!data) return std::nullopt;
  return std::move(data->bytes);
}

void X11Clipboard::OfferClipboardAsPrimary() {
  {
    std::lock_guard lock(mutex_);
    // The clipboard's offer as it stands (data given back included).
    if (selections_->owns_clipboard() && selections_->OwnPrimaryAsClipboard()) return;
  }
  SelectionOffer copy;
  copy.text = ReadText();
  if (copy.text) selections_->OwnPrimary(std::move(copy));
}

std::optional<std::string> X11Clipboard::ReadText() {
  for (const char* target : {"UTF8_STRING", "STRING"}) {
    const std::optional<SelectionData> data = selections_->Read(target);
    if (!data) continue;
    if (data->type == "UTF8_STRING" || data->type == "text/plain;charset=utf-8") {
      return ClipboardTextFromUtf8(data->bytes);
    }
    if (data->type == "STRING") return ClipboardTextFromLatin1(data->bytes);
  }
  return std::nullopt;
}

bool X11Clipboard::HasFormat(UINT format) {
  {
    std::lock_guard lock(mutex_);
    FollowGivenBack();
    if (selections_->owns_clipboard()) return blocks_.count(format) != 0;
  }
  const std::optional<std::string> name = NameOf(format);
  if (!name && format != CF_TEXT) return false;
  const std::vector<std::string> targets = selections_->Targets();
  return std::any_of(targets.begin(), targets.end(), [&](const std::string& target) {
    return format == CF_TEXT ? IsTextTarget(target) : target == *name;
  });
}

std::unique_ptr<ClipboardContents> X11Clipboard::Keep() {
  auto kept = std::make_unique<Kept>();
  {
    std::lock_guard lock(mutex_);
    FollowGivenBack();
    if (give_back_) {
      *kept = *give_back_;
      return kept;
    }
    if (selections_->owns_clipboard()) {
      kept->blocks = blocks_;
      return kept;
    }
  }
  // Another client's clipboard: all it offers, and its text as the program reads it.
  kept->foreign = selections_->ReadAll();
  if (std::optional<std::string> text = ReadText()) kept->blocks[CF_TEXT] = std::move(*text);
  return kept;
}

void X11Clipboard::GiveBackAfterPaste(std::unique_ptr<ClipboardContents> contents) {
  auto* kept = dynamic_cast<Kept*>(contents.get());
  if (kept == nullptr) return;
  std::lock_guard lock(mutex_);
  give_back_.reset(static_cast<Kept*>(contents.release()));
  given_back_seen_ = selections_->given_back();
  std::map<UINT, std::string> current = std::move(blocks_);
  blocks_ = give_back_->blocks;
  SelectionOffer offer = Offer();
  blocks_ = std::move(current);
  offer.kept = give_back_->foreign;
  selections_->GiveBackAfterPaste(std::move(offer));
}

void X11Clipboard::GiveBack(std::unique_ptr<ClipboardContents> contents) {
  const auto* kept = dynamic_cast<const Kept*>(contents.get());
  if (kept == nullptr) return;
  std::lock_guard lock(mutex_);
  // Taking the clipboard again cancels a give-back that waited for a paste.
  give_back_.reset();
  blocks_ = kept->blocks;
  SelectionOffer offer = Offer();
  // Another client's data goes back exactly as it gave it.
  offer.kept = kept->foreign;
  selections_->Own(std::move(offer));
}

void X11Clipboard::FollowGivenBack() {
  if (!give_back_ || selections_->given_back() == given_back_seen_) return;
  blocks_ = std::move(give_back_->blocks);
  give_back_.reset();
}

UINT X11Clipboard::RegisterFormat(std::string_view name) {
  std::lock_guard lock(mutex_);
  const auto it = registered_.find(name);
  if (it != registered_.end()) return it->second;
  const UINT id = kFirstRegisteredFormat + static_cast<UINT>(registered_.size());
  registered_.emplace(std::string(name), id);
  return id;
}

std::optional<std::string> X11Clipboard::NameOf(UINT format) const {
  std::lock_guard lock(mutex_);
  for (const auto& [name, id] : registered_) {
    if (id == format) return name;
  }
  return std::nullopt;
}

SelectionOffer X11Clipboard::Offer() const {
  SelectionOffer offer;
  for (const auto& [format, block] : blocks_) {
    if (format == CF_TEXT) {
      offer.text = block;
      continue;
    }
    for (const auto& [name, id] : registered_) {
      if (id == format) offer.formats.emplace_back(name, block);
    }
  }
  return offer;
}

}  // namespace platform::x11
