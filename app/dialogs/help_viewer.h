// The program's help: a small window that shows the topic of a help context. The help file of
// the original system is not part of this one; its topics are these.
#pragma once

#include <string>

class QWidget;

namespace app {

constexpr int kHelpContents = 1;
constexpr int kHelpMainWindow = 6;
constexpr int kHelpWarranty = 23;

// The topic's title and text; a context without a topic of its own shows the contents.
struct HelpTopic {
  std::string title;
  std::string text;
};
HelpTopic HelpTopicOf(int context);

// Shows the topic in the help window (one for the program, kept on top).
void ShowHelpContext(QWidget* owner, int context);

}  // namespace app
