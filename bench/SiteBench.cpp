// A whole generated site through the analysis, as `sorvane-cli analyze` runs it (one run per
// folder, every core unless --jobs says otherwise), in one process: pages per second, the time
// per page of each tenth of the site, to show that it does not grow as the site does, and the
// peak memory. The site is what bench/make_site.py writes; its pages.txt lists the pages.
// Usage: bench_site SITE [JOBS]
#include "common/ScriptedPrompter.h"
#include "analyze/AnalysisRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cstdio>
#include <sys/resource.h>

using namespace sorvane;

namespace {

// The selection of one folder; the log is only counted, as a terminal would only show it.
class QuietHost : public JobHost
{
public:
    QuietHost(QString folder, QStringList names)
        : m_folder(std::move(folder))
        , m_names(std::move(names))
    {
    }
    QString folder() const override { return m_folder; }
    int entryCount() const override { return int(m_names.size()); }
    QString entryName(int index) const override { return m_names.at(index); }
    bool isSelected(int) const override { return true; }
    void clearLog() override {}
    void appendLog(const QString &text) override { logged += text.size(); }
    QString resultText() const override { return {}; }
    void setResultText(const QString &) override {}
    bool showsResultText() const override { return false; }
    void setProgressMaximum(int) override {}
    void setProgressValue(int value) override { m_value = value; }
    int progressValue() const override { return m_value; }
    void setProgressCaption(const QString &) override {}
    Prompter &prompter() override { return m_prompter; }

    qsizetype logged = 0;

private:
    QString m_folder;
    QStringList m_names;
    int m_value = 0;
    ScriptedPrompter m_prompter;
};

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_site SITE [JOBS]\n");
        return 2;
    }
    const QString site = QString::fromLocal8Bit(argv[1]);
    const int jobs = argc > 2 ? std::atoi(argv[2]) : QThread::idealThreadCount();
    QFile list(site + u"/pages.txt");
    if (!list.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no pages.txt in %s\n", argv[1]);
        return 2;
    }
    // The pages by folder, in the order listed.
    QList<std::pair<QString, QStringList>> folders;
    qsizetype pages = 0;
    for (const QByteArray &line : list.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        const QString path = QString::fromUtf8(line);
        const QString folder = site + u'/' + path.section(u'/', 0, -2);
        if (folders.isEmpty() || folders.last().first != folder)
            folders.append({folder, {}});
        folders.last().second.append(path.section(u'/', -1));
        ++pages;
    }

    OptionSet options;
    QString outDir = QStringLiteral("SorvaneOut");
    const QString replace = QStringLiteral("False");
    AnalysisTally tally;
    qsizetype logged = 0;
    QElapsedTimer whole;
    QElapsedTimer tenth;
    whole.start();
    tenth.start();
    qsizetype done = 0;
    qsizetype tenthStart = 0;
    std::printf("%lld pages in %lld folders, %d threads\n", static_cast<long long>(pages),
                static_cast<long long>(folders.size()), jobs);
    for (const auto &[folder, names] : std::as_const(folders)) {
        QuietHost host(folder, names);
        AnalysisRun run(options, host, outDir, replace);
        run.setJobs(jobs);
        run.run();
        tally += run.tally();
        logged += host.logged;
        done += names.size();
        if (done - tenthStart >= pages / 10 || done == pages) {
            const double us = double(tenth.nsecsElapsed()) / 1e3 / double(done - tenthStart);
            std::printf("  pages %6lld-%6lld: %6.1f us/page\n", static_cast<long long>(tenthStart + 1),
                        static_cast<long long>(done), us);
            tenthStart = done;
            tenth.start();
        }
    }
    const double seconds = double(whole.nsecsElapsed()) / 1e9;
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%d written, %d unchanged, %d failed; %.1f MB of log\n", tally.written, tally.unchanged,
                tally.failed, double(logged) * 2 / 1e6);
    std::printf("%.2f s, %.0f pages/s, %.1f us/page, peak memory %.1f MB\n", seconds, double(pages) / seconds,
                seconds * 1e6 / double(pages), double(usage.ru_maxrss) / 1024);
    return tally.failed == 0 ? 0 : 1;
}
