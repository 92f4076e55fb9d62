#pragma once
// Every message box of the program goes through MessageBox::show, so tests can answer them.
#include <QString>
#include <functional>

namespace MessageBox {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class Icon { None, Information, Question, Warning, Critical };
enum class Answer { Ok, Cancel, Yes, No, Retry };

// Shows a modal message box and returns the button pressed. Closing the box by Escape or
// by its title bar gives Cancel where there is one, else No, else Ok.
// An empty title means the program's title.
Answer show(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
            const QString& title = QString());

using Responder = std::function<Answer(const QString& text, Buttons, Icon, const QString& title)>;
// Replaces the real box (tests). An empty responder restores the real one.
void setResponder(Responder responder);

} // namespace MessageBox
