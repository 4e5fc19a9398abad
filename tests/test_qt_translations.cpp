// Qt's own dialogs in the desktop's language; run under LANG=de_DE.UTF-8.
#include "platform/qt_platform_services.h"
#include "platform/qt_translations.h"
#include "support/modal_driver.h"

#include <QApplication>
#include <QDialog>
#include <QLocale>
#include <QPushButton>
#include <QTest>

namespace {
// Opens Qt's file and input dialogs through the real platform services and checks that their
// buttons are German while the caller's title is unchanged. The translations are installed once
// before the rows run; a callback then inspects the dialog while the call that opened it is
// blocking, and dismisses it.
enum class Dialog { Open, Input };
}
Q_DECLARE_METATYPE(Dialog)

class TestQtTranslations : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void dialogButtonsFollowTheDesktop_data();
    void dialogButtonsFollowTheDesktop();
};

void TestQtTranslations::initTestCase()
{
    // Fails at once under another locale, where the German texts could not be expected.
    QCOMPARE(QLocale::system().name(), QString("de_DE"));
    QVERIFY(installQtTranslations(*qApp));
}

void TestQtTranslations::dialogButtonsFollowTheDesktop_data()
{
    QTest::addColumn<Dialog>("dialog");
    QTest::addColumn<QString>("title");
    QTest::newRow("open a file") << Dialog::Open << "Load Playlist";
    QTest::newRow("type a name") << Dialog::Input << "ListName";
}

// The buttons are Qt's and turn German; the title is the program's and stays.
void TestQtTranslations::dialogButtonsFollowTheDesktop()
{
    QFETCH(Dialog, dialog);
    QFETCH(QString, title);
    QStringList buttons;
    QString shownTitle;
    // Must be set up before the dialog opens, since the opening call does not return until
    // reject() closes it.
    whenModalOpens([&](QWidget& modal) {
        shownTitle = modal.windowTitle();
        for (const QPushButton* button : modal.findChildren<QPushButton*>())
            if (button->isVisible())
                buttons.append(button->text());
        static_cast<QDialog&>(modal).reject();
    });
    QtPlatformServices platform;
    if (dialog == Dialog::Open)
        platform.showOpen(title, QStringLiteral("PlayList Files|*.mlt"), PlatformServices::OpenDialog::LoadPlaylist);
    else
        platform.inputBox(QStringLiteral("Name of the list?"), title);
    QVERIFY2(buttons.contains(QStringLiteral("Abbrechen")), qPrintable(buttons.join(", ")));
    // Finding the German button alone would not rule out an untranslated one beside it.
    QVERIFY(!buttons.contains(QStringLiteral("Cancel")));
    QCOMPARE(shownTitle, title);
}

QTEST_MAIN(TestQtTranslations)
#include "test_qt_translations.moc"
