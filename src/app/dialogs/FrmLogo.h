#pragma once

#include <QDialog>

// The about dialog: the logo picture, the program name, the version text and the notes on
// this version from the update text.
class TfrmLogo final : public QDialog {
    Q_OBJECT
public:
    TfrmLogo(const QString& pictureFile, const QString& versionText, const QString& updateRtfFile,
             QWidget* parent = nullptr);

    QString UpdateText() const { return FUpdateText; }

private:
    QString FUpdateText;
};
