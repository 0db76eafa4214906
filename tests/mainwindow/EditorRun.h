#pragma once

// The built editor on the test desktop, started on one file as root or as
// the ordinary user, its message boxes answered by a script and logged.
#include "OrdinaryUser.h"
#include "RealDesktop.h"
#include "TestSupport.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

#include <sys/types.h>

// The editor started on one file, as root or as the ordinary user, its
// message boxes answered by a script and logged.
class EditorRun
{
public:
    EditorRun(const QString &name, const QString &file, bool ordinary, const QByteArray &script,
              const QProcessEnvironment &extra = QProcessEnvironment())
    {
        const QString scriptFile = TestSupport::writeFile(name + QStringLiteral(".script"), script);
        m_log = TestSupport::path(name + QStringLiteral(".log"));
        QProcessEnvironment env = extra;
        env.insert(QStringLiteral("DALVEX_DIALOG_SCRIPT"), scriptFile);
        env.insert(QStringLiteral("DALVEX_DIALOG_LOG"), m_log);
        std::optional<std::pair<uid_t, gid_t>> runAs;
        if (ordinary) {
            if (const std::optional<OrdinaryUser::Ids> ids = OrdinaryUser::switchTo())
                runAs = std::pair{ids->user, ids->group};
        }
        const QStringList arguments = file.isEmpty() ? QStringList{QStringLiteral("/nointro")} : QStringList{file};
        editor.emplace(QStringLiteral("Dalvex"), arguments, env, QStringList(), runAs);
    }
    QString shown() const { return QString::fromUtf8(TestSupport::readFile(m_log)); }
    bool showed(const QString &fragment) const
    {
        return TestSupport::waitUntil([&] { return shown().contains(fragment); }, TestSupport::kProgramCeilingMs);
    }
    bool keys(const QString &window, const QStringList &keys)
    {
        for (const QString &key : keys) {
            if (!desktop.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window,
                                  QStringLiteral("key"), QStringLiteral("--clearmodifiers"), key}))
                return false;
        }
        return true;
    }
    bool type(const QString &window, const QString &text)
    {
        return desktop
            .xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window, QStringLiteral("type"),
                      QStringLiteral("--delay"), QStringLiteral("40"), text})
            .has_value();
    }

    RealDesktop &desktop = RealDesktop::shared();
    std::optional<DesktopProgram> editor;

private:
    QString m_log;
};
