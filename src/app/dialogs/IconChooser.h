#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// "Icon auswählen": an image of an image file (for a file with several images, which one) or
// an icon of the desktop's theme, with a preview. The answer is "file,index" or the theme name.
class TfrmIconChoice final : public QDialog {
    Q_OBJECT
public:
    // `current` is the stored value: "file,index", a file or a theme name.
    explicit TfrmIconChoice(const QString& current, QWidget* parent = nullptr);

    QRadioButton* rbFile() const { return FFileMode; }
    QRadioButton* rbTheme() const { return FThemeMode; }
    QLineEdit* edFile() const { return FFile; }
    QPushButton* btnFileBrowse() const { return FBrowse; }
    QListWidget* lstImages() const { return FImages; }
    QLineEdit* edThemeName() const { return FThemeName; }
    QListWidget* lstThemeIcons() const { return FThemeIcons; }
    QLabel* lblPreview() const { return FPreview; }
    QPushButton* BtnOk() const { return FOk; }

    // The value to store; empty while nothing usable is chosen.
    QString Choice() const;

    // The icon names the current theme and its fallbacks offer, sorted, without duplicates.
    static QStringList ThemeIconNames();
    // Shows the chooser; false when cancelled, else `iconName` holds the choice.
    static bool Choose(QWidget* parent, QString& iconName);

    // The file dialog behind "..."; replaced in tests.
    std::function<QString(const QString& start)> ChooseFile;

private:
    void LoadImages(const QString& file, int index);
    void FilterThemeIcons(const QString& text);
    void UpdatePreview();

    QRadioButton* FFileMode = nullptr;
    QRadioButton* FThemeMode = nullptr;
    QLineEdit* FFile = nullptr;
    QPushButton* FBrowse = nullptr;
    QListWidget* FImages = nullptr;
    QLineEdit* FThemeName = nullptr;
    QListWidget* FThemeIcons = nullptr;
    QLabel* FPreview = nullptr;
    QPushButton* FOk = nullptr;
    QStringList FAllThemeNames;
};
