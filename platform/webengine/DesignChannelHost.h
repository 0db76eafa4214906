#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantMap>

// The object the editing scripts reach over the web channel. It only passes
// what arrives on to the control.
class DesignChannelHost : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

public slots:
    void ready(const QVariantMap &snapshot, const QStringList &blockFormats, const QString &html)
    {
        emit readyArrived(snapshot, blockFormats, html);
    }
    void snapshot(const QVariantMap &snapshot) { emit snapshotArrived(snapshot); }
    void html(const QString &html, int page, int keys, int seq, int version)
    {
        emit htmlArrived(html, page, keys, seq, version);
    }

signals:
    void readyArrived(const QVariantMap &snapshot, const QStringList &blockFormats, const QString &html);
    void snapshotArrived(const QVariantMap &snapshot);
    void htmlArrived(const QString &html, int page, int keys, int seq, int version);
};
