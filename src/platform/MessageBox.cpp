/*
 * Sends every message to a test responder when one is set, otherwise to the installed presenter,
 * which starts as a writer to standard error. Both live in function-local statics, so a presenter
 * exists from the first call.
 */
#include "platform/MessageBox.h"

#include <QTextStream>

namespace MessageBox {
namespace {
Responder& responder() {
    static Responder r;
    return r;
}

// Without a presenter (a program that installed none) a message still reaches the person
// who runs it.
Answer toStandardError(const QString& text, Buttons buttons, Icon, const QString&) {
    // With no one to answer, the run gets the answer a box closed by Escape would give.
    QTextStream(stderr) << text << Qt::endl;
    return escapeAnswer(buttons);
}

Responder& presenter() {
    static Responder p = toStandardError;
    return p;
}
} // namespace

Answer escapeAnswer(Buttons buttons) {
    // OkCancel, YesNoCancel and RetryCancel all fall to Cancel.
    switch (buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::YesNo:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

Answer show(const QString& text, Buttons buttons, Icon icon, const QString& title) {
    if (responder())
        return responder()(text, buttons, icon, title);
    return presenter()(text, buttons, icon, title);
}

void setResponder(Responder r) {
    responder() = std::move(r);
}

void setPresenter(Responder p) {
    // An empty presenter brings back the standard-error writer, so presenter() is never empty.
    presenter() = p ? std::move(p) : Responder(toStandardError);
}

} // namespace MessageBox
