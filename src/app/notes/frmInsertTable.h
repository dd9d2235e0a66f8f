#pragma once

#include <QDialog>

class QSpinBox;

// Asks for the columns and rows of a new table. One instance lives for the run, so the last
// values are offered again.
class TfrmInsertTable : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInsertTable(QWidget* parent = nullptr);

    int Spalten() const;
    int Zeilen() const;
    QSpinBox* edSpalten() const { return FSpalten; }
    QSpinBox* edZeilen() const { return FZeilen; }

private:
    QSpinBox* FSpalten;
    QSpinBox* FZeilen;
};
