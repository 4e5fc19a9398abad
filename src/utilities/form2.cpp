/*
 * Builds the About box from fixed positions and texts measured in twips. The constructor sets the
 * window's properties, creates the labels and the button, links their tab order, and then sizes
 * the window and focuses the button. Clicking the button accepts the dialog, which ends a modal
 * run.
 */
#include "utilities/form2.h"

#include "platform/forms/form_colours_and_fonts.h"
#include "platform/forms/twips.h"
#include "platform/forms/window_icon.h"

#include <QLabel>
#include <QPushButton>

namespace {
QLabel* label(QWidget* parent, const char* name, const QString& text, double left, double top,
              double width, double height)
{
    auto* widget = design::placed<QLabel>(parent, name, left, top, width, height, text);
    // The designed labels wrap at their width and cannot take the focus.
    widget->setWordWrap(true);
    // Keeps both Tab and mouse clicks from moving the focus to a label.
    widget->setFocusPolicy(Qt::NoFocus);
    return widget;
}

// In twips, 1440 to the inch: at 96 dpi, 15 twips make a pixel and the width of 5580 is 372
// pixels.
constexpr double kClientLeft = 948, kClientTop = 2232;
constexpr double kClientWidth = 5580, kClientHeight = 2808;
}

Form2::Form2(QWidget* parent)
    : DialogWithoutCancel(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("About Tarnwick MP3"));
    setWindowIcon(design::windowIcon());
    setFont(design::windowFont());
    // Has to come before applyTabOrder() and setFocus(), since the control pointers are null until
    // it has run.
    createControls();
    applyTabOrder();
    setGeometry(twipsRect(kClientLeft, kClientTop, kClientWidth, kClientHeight));
    Command1->setFocus();
}

void Form2::createControls()
{
    Label3 = label(this, "Label3", QStringLiteral("Tarnwick MP3"), 360, 120, 5052, 492);
    Label3->setFont(design::font(QStringLiteral("OCR A Extended"), 22.2, QFont::TypeWriter, true));
    Label2 = label(this, "Label2", QStringLiteral("By Brindlecode. This version is a beta."), 720,
                   720, 3972, 372);
    frmAbout = label(this, "frmAbout", QStringLiteral("Tarnwick MP3 V2.0 Version"), 1080, 1200,
                     3252, 252);
    Label1 = label(this, "Label1", QStringLiteral("Copyright \u00a9 Brindlecode. All rights reserved."),
                   1080, 1440, 3012, 612);

    // The ampersand makes Alt+O press the button.
    Command1 = design::placed<QPushButton>(this, "Command1", 240, 2160, 972, 492, QStringLiteral("&Ok"));
    Command1->setDefault(false);
    connect(Command1, &QPushButton::clicked, this, &Form2::Command1_Click);
}

void Form2::applyTabOrder()
{
    const QList<QWidget*> order{frmAbout, Label1, Command1, Label2, Label3};
    // Each call places one control after another, so the pairs run front to back to form a single
    // chain, which differs from the order of creation.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void Form2::Command1_Click()
{
    accept();
}
