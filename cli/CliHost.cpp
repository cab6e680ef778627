/*
 * Answers a job's questions and passes its log to stderr, and turns Ctrl+C into a stop request.
 * CliPrompter::ask takes the first source that applies: the fixed answer, the terminal, or the
 * prompt's default button. CliHost installs the interrupt handler in its constructor and takes it
 * away in its destructor. The handler only sets a process-wide flag, which cancelRequested()
 * reads, so the job stops only where it polls.
 */
#include "CliHost.h"

#include "CliOptions.h"
#include "Terminal.h"

#include <QTextStream>

#include <cstdio>

namespace sorvane::cli {

namespace {

volatile sig_atomic_t interrupted = 0;

#ifdef _WIN32
// The first Ctrl+C asks the run to stop; the handler then steps aside, so that a second one ends
// the program as the system ends it.
BOOL WINAPI onConsoleEvent(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE;
    interrupted = 1;
    SetConsoleCtrlHandler(onConsoleEvent, FALSE);
    return TRUE;
}
#else
extern "C" void onInterrupt(int)
{
    interrupted = 1;
}
#endif

QString choices(Buttons buttons)
{
    switch (buttons) {
    case Buttons::YesNo:
        return QStringLiteral(" [y/n] ");
    case Buttons::YesNoCancel:
        return QStringLiteral(" [y/n/c] ");
    case Buttons::Ok:
        break;
    }
    return {};
}

// Only the first letter counts, in either case. No value means no usable answer: "c" under YesNo
// gives none, and ask() puts the question again.
std::optional<Answer> readAnswer(Buttons buttons)
{
    QTextStream in(stdin);
    const QString line = in.readLine().trimmed().toLower();
    if (line.isNull())
        return std::nullopt;
    if (line.startsWith(u'y'))
        return Answer::Yes;
    if (line.startsWith(u'n'))
        return Answer::No;
    if (line.startsWith(u'c') && buttons == Buttons::YesNoCancel)
        return Answer::Cancel;
    return std::nullopt;
}

} // namespace

CliPrompter::CliPrompter(std::optional<Answer> answerAll)
    : m_answerAll(answerAll)
    , m_interactive(isatty(STDIN_FILENO) && isatty(STDERR_FILENO))
{
}

Answer CliPrompter::ask(const Prompt &prompt)
{
    QString text = prompt.text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (prompt.buttons == Buttons::Ok) {
        printError(text);
        return Answer::Ok;
    }
    // The question is still printed with the answer given, so the log shows what was decided.
    if (m_answerAll) {
        printError(text + choices(prompt.buttons) + (*m_answerAll == Answer::Yes ? u'y' : u'n'));
        return *m_answerAll;
    }
    if (!m_interactive) {
        printError(text);
        return prompt.defaultButton;
    }
    while (true) {
        const QByteArray question = (terminalSafe(text) + choices(prompt.buttons)).toUtf8();
        std::fwrite(question.constData(), 1, size_t(question.size()), stderr);
        std::fflush(stderr);
        if (const std::optional<Answer> answer = readAnswer(prompt.buttons))
            return *answer;
        // End of input gives no answer either; without this test the question would repeat
        // forever.
        if (std::feof(stdin))
            return prompt.defaultButton;
    }
}

CliHost::CliHost(QString folder, QStringList entries, std::optional<Answer> answerAll)
    : m_folder(std::move(folder))
    , m_entries(std::move(entries))
    , m_prompter(answerAll)
{
    // The flag outlives each host, so an interrupt from an earlier run would cancel this one at
    // once.
    interrupted = 0;
#ifdef _WIN32
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
#else
    struct sigaction action = {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND restores the default action after the first signal, so the second one ends the
    // program; SA_RESTART resumes interrupted system calls that can be restarted.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGINT, &action, &m_previousInterrupt);
#endif
}

CliHost::~CliHost()
{
#ifdef _WIN32
    SetConsoleCtrlHandler(onConsoleEvent, FALSE);
#else
    sigaction(SIGINT, &m_previousInterrupt, nullptr);
#endif
}

bool CliHost::cancelRequested() const
{
    return interrupted != 0;
}

void CliHost::appendLog(const QString &text)
{
    static const bool toTerminal = isatty(STDERR_FILENO);
    QString lines = text;
    lines.remove(u'\r');
    const QByteArray bytes = (toTerminal ? terminalSafe(lines) : lines).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

} // namespace sorvane::cli
