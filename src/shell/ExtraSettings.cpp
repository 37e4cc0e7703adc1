#include "ExtraSettings.h"

ExtraSettings::ExtraSettings(const QString& path) : settings_(path, QSettings::IniFormat) {}

QString ExtraSettings::fileKey(const QString& group, const QString& path) {
    return group + u'/' + QString::fromLatin1(path.toUtf8().toPercentEncoding());
}

QVariant ExtraSettings::value(const QString& key, const QVariant& fallback) const {
    return settings_.value(key, fallback);
}

void ExtraSettings::setValue(const QString& key, const QVariant& value) {
    settings_.setValue(key, value);
    settings_.sync();
}

void ExtraSettings::remove(const QString& key) {
    settings_.remove(key);
    settings_.sync();
}

QStringList ExtraSettings::childKeys(const QString& group) const {
    settings_.beginGroup(group);
    const QStringList keys = settings_.childKeys();
    settings_.endGroup();
    return keys;
}

bool ExtraSettings::writable() const {
    return settings_.status() == QSettings::NoError && settings_.isWritable();
}
