#pragma once

#include <QSlider>

// A horizontal slider whose Scroll signal fires once for each value the user
// moves it to (mouse, keyboard or wheel) and never when code sets the value.
class FormsSlider : public QSlider {
    Q_OBJECT
public:
    FormsSlider(int min, int max, QWidget* parent = nullptr);

signals:
    void Scroll();

protected:
    void sliderChange(SliderChange change) override;

private:
    void noteUserAction();
    bool userMovePending_ = false;
};
