// SPDX-License-Identifier: MIT
#include "foundation/Messages.h"
#include "foundation/SharedConnection.h"

#include <cstdio>

namespace {
// Without windows (bookctl, core tests) messages go to standard error and questions
// are answered No.
class StderrSink : public MessageSink
{
public:
    // The title is ignored and only the text is written.
    void information(QWidget *, const QString &text, const QString &) override { print(text); }
    void warning(QWidget *, const QString &text, const QString &) override { print(text); }
    bool question(QWidget *, const QString &text, const QString &) override
    {
        print(text);
        // Every question is answered No, so a run without windows never confirms anything.
        return false;
    }
    bool password(QWidget *, const QString &, const QString &, QString *) override { return false; }

private:
    static void print(const QString &text) { std::fprintf(stderr, "%s\n", text.toUtf8().constData()); }
};

// The stderr sink is a static object, so the pointer below always has a valid target before any
// setSink call.
StderrSink g_stderrSink;
MessageSink *g_sink = &g_stderrSink;
} // namespace

namespace Messages {

MessageSink &sink()
{
    return *g_sink;
}

void setSink(MessageSink *sink)
{
    // Passing null puts the stderr sink back, so g_sink is never null. Only the pointer is kept,
    // so the caller's sink must stay alive while it is installed.
    g_sink = sink ? sink : &g_stderrSink;
}

void info(QWidget *parent, const QString &text, const QString &title)
{
    g_sink->information(parent, text, title);
}

void warn(QWidget *parent, const QString &text, const QString &title)
{
    g_sink->warning(parent, text, title);
}

bool ask(QWidget *parent, const QString &text, const QString &title)
{
    return g_sink->question(parent, text, title);
}

bool askPassword(QWidget *parent, QString *text)
{
    return g_sink->password(parent, QStringLiteral("请输入正确的密码"), QStringLiteral("密码:"), text);
}

// Only DatabaseError is caught and shown under the default title; any other exception passes on to
// the caller.
bool attempt(QWidget *parent, const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const DatabaseError &e) {
        warn(parent, e.message());
        return false;
    }
}

} // namespace Messages
