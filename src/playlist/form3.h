#pragma once

#include "platform/forms/dialog_without_cancel.h"
#include "platform/forms/forms_drop_down.h"

#include <QHash>
#include <QString>

class FileList;
class FolderList;
class Form1;
class QPushButton;

// The add-folder dialog: appends the MP3 files of one folder to Form1's playlist.
// Neither of its buttons is the cancel button.
class Form3 : public DialogWithoutCancel {
    Q_OBJECT
public:
    explicit Form3(Form1& main);

    // Controls, by their design names. Owned by the dialog.
    FormsDropDown* Drive1 = nullptr;
    FolderList* Dir1 = nullptr;
    QPushButton* CmdOk = nullptr;
    QPushButton* CmdCancel = nullptr;
    FileList* File1 = nullptr;

    // Handlers, named after the control and the event.
    void Drive1_Change();
    void CmdOk_Click();
    void CmdCancel_Click();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createControls();
    void openStartingFolder();
    void listDrives(const QString& currentRoot);
    void rememberCurrentFolder(const QString& folder);
    void routeEvents();
    void appendFolderFiles();
    void showError(const QString& text, int style);

    Form1& main_;
    QHash<QString, QString> currentFolders_; // by volume root
    QString startingFailure_;                 // told once the dialog shows
};
