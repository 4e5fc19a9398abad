#pragma once

#include <QFileIconProvider>

#include <memory>
#include <mutex>

// Tells a listed file's type and icon from its name alone. Qt's own provider
// reads the start of every file a dialog lists to tell its type, on the
// window's thread: a share whose reads hang would freeze the dialog, and the
// window with it. Asked from the window's thread and the dialog's listing thread.
class NameOnlyIconProvider : public QAbstractFileIconProvider {
public:
    NameOnlyIconProvider();
    ~NameOnlyIconProvider() override;

    QIcon icon(IconType type) const override;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
    void setOptions(Options options) override;
    Options options() const override;

    // The style's folder, drive and file icons are kept once read, each in
    // several sizes; with no dialog open they are let go, read again when asked for.
    void forgetIcons();

private:
    mutable std::mutex mutex_;
    std::unique_ptr<QFileIconProvider> standard_;
};
