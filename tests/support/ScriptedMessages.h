#pragma once
// Answers the program's message boxes from a script while it is in scope. Each message
// must be the next one expected (same text); anything else fails the running test. On
// leaving the scope, expected messages that never came fail the test too.
#include "platform/MessageBox.h"

#include <QList>
#include <QString>
#include <functional>
#include <initializer_list>

class ScriptedMessages {
public:
    struct Expected {
        QString text;
        MessageBox::Answer answer = MessageBox::Answer::Ok;
        // Runs while the box is open, before it is answered (events in the nested loop).
        std::function<void()> whileOpen = {};
    };
    struct Shown {
        QString text;
        MessageBox::Buttons buttons;
        MessageBox::Icon icon;
        QString title;
    };

    ScriptedMessages(std::initializer_list<Expected> script = {});
    ~ScriptedMessages();
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    void expect(const QString& text, MessageBox::Answer answer = MessageBox::Answer::Ok,
                std::function<void()> whileOpen = {});
    // Every message shown so far, expected or not.
    const QList<Shown>& shown() const { return m_shown; }
    // True when every expected message has come.
    bool done() const { return m_script.isEmpty(); }

private:
    QList<Expected> m_script;
    QList<Shown> m_shown;
};
