#pragma once
// Another process of the program on this host: this test program started again to run one of
// its disabled tests (the part the other process plays), with a value in VALMORA_OTHER. The
// other part says "ready" once it is in place and then runs until its input ends.
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>

class OtherProcess {
public:
    // `adjust` changes its environment (a login of another kind).
    OtherProcess(const char* test, const QString& value, const std::function<void(QProcessEnvironment&)>& adjust = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
        env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
        env.insert(QStringLiteral("VALMORA_OTHER"), value);
        if (adjust)
            adjust(env);
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_brief=1"),
                         QStringLiteral("--gtest_filter=") + QString::fromLatin1(test)});
    }
    ~OtherProcess() { end(); }

    // Waits for its "ready"; false when it ended or did not say it in time.
    bool ready() { return says("ready\n"); }
    // Waits until it has written the text; false when it ended or did not write it in time.
    bool says(const QByteArray& text)
    {
        while (!m_output.contains(text)) {
            if (!m_process.waitForReadyRead(20000))
                return false;
            m_output += m_process.readAllStandardOutput();
        }
        return true;
    }
    // Ends it as a crash does (SIGKILL).
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished(20000);
    }
    // Stops it as a hung process stands (SIGSTOP), and lets it go on (SIGCONT).
    void freeze() { ::kill(pid_t(m_process.processId()), SIGSTOP); }
    void thaw() { ::kill(pid_t(m_process.processId()), SIGCONT); }
    // Writes a line to its input.
    void tell(const QByteArray& line)
    {
        m_process.write(line + '\n');
        m_process.waitForBytesWritten(20000);
    }
    // Ends its input and waits, long enough for a loaded machine under the sanitizers; its exit
    // code, -1 when it crashed or did not end.
    int end()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.closeWriteChannel();
            if (!m_process.waitForFinished(300000)) {
                kill();
                return -1;
            }
        }
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }

    // What it wrote so far (after end(), all of it).
    QByteArray output()
    {
        m_output += m_process.readAllStandardOutput();
        return m_output;
    }

    // The other process's side.
    static QString value() { return qEnvironmentVariable("VALMORA_OTHER"); }
    static void sayReadyAndWait()
    {
        std::puts("ready");
        std::fflush(stdout);
        for (int c; (c = std::getchar()) != EOF;) {
        }
    }

private:
    QProcess m_process;
    QByteArray m_output;
};
