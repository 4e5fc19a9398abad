#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QSlider>
#include <QStyleOptionSlider>

#include <functional>

// A horizontal slider whose Scroll signal fires once for each value the user
// moves it to (mouse, keyboard or wheel) and never when code sets the value.
// A new value repaints only the part of the slider that changes: the designed
// controls around it overlap its edges, and a whole repaint repaints them too.
// A screen reader hears its value in words when it is given them, and the
// controls that show what it holds as its labels; a move a screen reader
// makes is the user's.
class FormsSlider : public QSlider {
    Q_OBJECT
public:
    FormsSlider(int min, int max, QWidget* parent = nullptr);

    using ValueWords = std::function<QString(int value, int maximum)>;
    void setValueWords(ValueWords words);
    // Empty when it has no words.
    QString valueWords() const;
    // Read before the labels Qt finds itself (buddies, the frame).
    void addLabel(QWidget& label);
    QList<QWidget*> labels() const;
    // As the user's own move: Scroll fires when the value changes.
    void moveForUser(int value);

signals:
    void Scroll();

protected:
    void sliderChange(SliderChange change) override;

private:
    void noteUserAction();
    QRect handleAt(QStyleOptionSlider option, int position) const;
    QRect changedArea(int from, int to) const;

    void tellNewWords();

    bool userMovePending_ = false;
    int shownPosition_ = 0;
    ValueWords words_;
    QList<QPointer<QWidget>> labels_;
};
