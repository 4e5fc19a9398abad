#pragma once

#include <QFileIconProvider>

// Tells a listed file's type and icon from its name alone. Qt's own provider
// reads the start of every file a dialog lists to tell its type, on the
// window's thread: a share whose reads hang would freeze the dialog, and the
// window with it.
class NameOnlyIconProvider : public QFileIconProvider {
public:
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
    using QFileIconProvider::icon;
};
