#pragma once
// Every message of the program goes through MessageBox::show, so tests can answer them and
// each program presents them its own way: the window program in a message box, the command
// line as terminal text. Nothing here needs a window.
#include <QString>
#include <functional>

namespace MessageBox {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class Icon { None, Information, Question, Warning, Critical };
enum class Answer { Ok, Cancel, Yes, No, Retry };

// Presents the message and returns the answer; the window program's box is modal, and
// closing it by Escape or by its title bar gives escapeAnswer. An empty title means the
// program's title.
Answer show(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
            const QString& title = QString());

// The answer of a box closed by Escape or its title bar: Cancel where there is one, else No,
// else Ok.
Answer escapeAnswer(Buttons buttons);

using Responder = std::function<Answer(const QString& text, Buttons, Icon, const QString& title)>;
// Replaces the presenter (tests). An empty responder restores the presenter.
void setResponder(Responder responder);
// How the program presents a message (start-up installs it). Until one is installed, or
// after an empty one, the text goes to standard error and the answer is escapeAnswer's.
void setPresenter(Responder presenter);

} // namespace MessageBox
