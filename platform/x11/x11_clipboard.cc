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
  blocks_.clear();
  selections_->Own(Offer());
}

void X11Clipboard::SetData(UINT format, std::string block) {
  std::lock_guard lock(mutex_);
  // Data left from before another client took the clipboard is not offered again.
  if (!selections_->owns_clipboard()) blocks_.clear();
  blocks_[format] = std::move(block);
  selections_->Own(Offer());
}

std::optional<std::string> X11Clipboard::GetData(UINT format) {
  {
    std::lock_guard lock(mutex_);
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
    if (selections_->owns_clipboard()) {
      selections_->OwnPrimary(Offer());
      return;
    }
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
    if (selections_->owns_clipboard()) return blocks_.count(format) != 0;
  }
  const std::optional<std::string> name = NameOf(format);
  if (!name && format != CF_TEXT) return false;
  const std::vector<std::string> targets = selections_->Targets();
  return std::any_of(targets.begin(), targets.end(), [&](const std::string& target) {
    return format == CF_TEXT ? IsTextTarget(target) : target == *name;
  });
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
