// The clipboard of the X11 desktop: the program's formats, offered on the CLIPBOARD and
// PRIMARY selections while they are ours; another client's data, asked for when the
// clipboard is theirs. CF_TEXT is converted at the edge (x11_clipboard_text.h); a format
// registered by name travels as the X target of that name, its bytes unchanged.
#pragma once

#include <functional>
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
  std::unique_ptr<ClipboardContents> Keep() override;
  void GiveBackAfterPaste(std::unique_ptr<ClipboardContents> contents) override;
  void GiveBack(std::unique_ptr<ClipboardContents> contents) override;

  // Shift+Insert pastes PRIMARY in some X clients and CLIPBOARD in others; on Windows it
  // pastes the clipboard. Before the program types it, PRIMARY is made to hold the
  // clipboard's text, ours or another client's.
  void OfferClipboardAsPrimary();
  // Runs on the selections' thread each time a client has read the text it asked for.
  void SetPasteReadListener(std::function<void()> listener) {
    selections_->SetPasteReadListener(std::move(listener));
  }

  int connection_fd() const { return selections_->connection_fd(); }

 private:
  // What Keep kept: the program's blocks as they are offered, and, when another client owned
  // the clipboard, its data as it gave it.
  struct Kept : ClipboardContents {
    std::map<UINT, std::string> blocks;
    std::vector<KeptTarget> foreign;
  };
  SelectionOffer Offer() const;  // under mutex_
  // The blocks follow an offer that the selections gave back by themselves.
  void FollowGivenBack();  // under mutex_
  std::optional<std::string> NameOf(UINT format) const;
  std::optional<std::string> ReadText();

  mutable std::mutex mutex_;
  std::map<UINT, std::string> blocks_;
  // The kept contents waiting to be given back after a paste, and the selections' count of
  // offers given back when they were handed over.
  std::unique_ptr<Kept> give_back_;
  std::uint64_t given_back_seen_ = 0;
  std::map<std::string, UINT, std::less<>> registered_;
  std::unique_ptr<SelectionThread> selections_;
};

}  // namespace platform::x11
