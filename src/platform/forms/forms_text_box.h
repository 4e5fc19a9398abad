#pragma once

#include <QLineEdit>
#include <QRect>
#include <QString>

class QPaintEvent;

// A text box whose text the program sets as it goes (a clock's digits): a new
// text repaints only the characters that changed, never the box's frame; the
// rest of its text too only when the text moves within the box. What it shows
// is what a whole repaint draws.
class FormsTextBox : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

    // As setText, but repainting only what the change can alter.
    void showText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect contentsArea() const;
    bool staysInPlace(const QString& shown) const;
    QRect changedCharacters(const QString& from, const QString& to) const;

    // The last paint left the text where the paint before it had drawn it.
    bool placeSettled_ = false;
};
