#pragma once
// Answers the program's message boxes from a script, in order. A box that the script does
// not expect is answered Cancel (or Ok) and recorded as a problem.
#include "platform/MessageBox.h"
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

class MessageScript {
public:
    MessageScript();
    ~MessageScript();
    MessageScript(const MessageScript&) = delete;
    MessageScript& operator=(const MessageScript&) = delete;

    // The next box must show exactly this text; it is answered with `answer`, after `during`
    // has run while the box is "open" (to send events into the nested loop, for example).
    MessageScript& expect(const QString& text, MessageBox::Answer answer = MessageBox::Answer::Ok,
                          std::function<void()> during = {});
    // Every text shown, in order.
    QStringList shown;
    // Empty when every box was expected and every expected box came.
    QString problems() const;

private:
    struct Step {
        QString text;
        MessageBox::Answer answer;
        std::function<void()> during;
    };
    std::deque<Step> m_steps;
    QStringList m_problems;
};
