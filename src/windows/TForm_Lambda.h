/*
 * Declares a QDialog subclass with a constructor and nothing more.
 */
#pragma once
#include <QDialog>

namespace calibration {

// Lambda-sensor corrector.
class TForm_Lambda : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Lambda(QWidget* parent = nullptr);
};

} // namespace calibration
