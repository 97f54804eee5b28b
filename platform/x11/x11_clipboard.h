// The clipboard of the X11 desktop: the program's formats, offered on the CLIPBOARD and
// PRIMARY selections while they are ours; another client's data, asked for when the
// clipboard is theirs. CF_TEXT is converted at the edge (x11_clipboard_text.h); a format
// registered by name travels as the X target of that name, its bytes unchanged.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/clipboard.h"
#include "platform/x11/x11_selection_thread.h"

namespace platform::x11 {

class X11Clipboard : public Clipboard {
 public:
  explicit X11Clipboard(std::unique_ptr<SelectionThread> selections)
      : selections_(std::move(selections)) {}

  void Empty() override;
  void SetData(UINT format, std::string block) override;
  std::optional<std::string> GetData(UINT format) override;
  bool HasFormat(UINT format) override;
  UINT RegisterFormat(std::string_view name) override;

  // Shift+Insert pastes PRIMARY in some X clients and CLIPBOARD in others; on Windows it
  // pastes the clipboard. Before the program types it, PRIMARY is made to hold the
  // clipboard's text, ours or another client's.
  void OfferClipboardAsPrimary();

  int connection_fd() const { return selections_->connection_fd(); }

 private:
  SelectionOffer Offer() const;  // under mutex_
  std::optional<std::string> NameOf(UINT format) const;
  std::optional<std::string> ReadText();

  mutable std::mutex mutex_;
  std::map<UINT, std::string> blocks_;
  std::map<std::string, UINT, std::less<>> registered_;
  std::unique_ptr<SelectionThread> selections_;
};

}  // namespace platform::x11
