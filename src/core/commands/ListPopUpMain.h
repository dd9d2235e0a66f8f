#pragma once

#include <QString>

#include <array>
#include <functional>
#include <optional>

class TPgmExtern;

// The items of the tree's context menu, top level first, then the two submenus.
namespace PopUp {
enum Item : int {
    ListPopUpOpen,
    ListPopUpOpenWith,
    ListPopUpRunAs,
    N4,
    ListPopUpAkt,
    ListPopUpClose,
    ListPopUpShowNodeExklusive,
    ListPopUpCloseOther,
    ListPopUpLinieEigenschaften,
    ListPopUpDM,
    ListPopUpDOS,
    ListPopUpEditor,
    ListPopUpLiniePgm,
    ListPopUpDummyAdd,
    ListPopUpRename,
    ListPopUpDelete,
    ListPopUpCP,
    N3,
    ListPopupWindows,
    ListPopUpEigenschaften,
    ListPopUpAddFavorite,
    // submenu ListPopUpDummyAdd
    ListPopUpNeuesDoc,
    ListPopUpNeuPGM,
    ListPopUpDir,
    ListPopUpNeuWWW,
    N5,
    ListPopUpNeueGruppe,
    ListPopUpNeueNotiz,
    N6,
    ListPopUpNeuDM,
    ListPopUpNeuDOS,
    ListPopUpNeuPathVar,
    ListPopUpSpezSystem,
    // submenu ListPopUpCP
    ListPopUpCut,
    ListPopUpCopy,
    ListPopUpPaste,
    ListPopUpCPPfad,
    ListPopUpCPPfadInsert,
    ListPopUpCPName,
    Count
};
} // namespace PopUp

// Tags of the commands, as the menu items carry them.
namespace Tag {
inline constexpr int None = 0; // separators, submenus and the two items with handlers of their own
inline constexpr int NeuDOS = 100;
inline constexpr int NeuDM = 101;
inline constexpr int NeuDir = 201;
inline constexpr int NeueGruppe = 1002;
inline constexpr int NeuesDoc = 1005;
inline constexpr int NeuWWW = 1006;
inline constexpr int NeuPGM = 1008;
inline constexpr int Drop = 1009;
inline constexpr int FileManagerHere = 1010;
inline constexpr int ShellHere = 1011;
inline constexpr int Editor = 1012;
inline constexpr int NeuPathVar = 1013;
inline constexpr int NeueNotiz = 1015;
inline constexpr int Delete = 1080;
inline constexpr int Rename = 1081;
inline constexpr int Cut = 1082;
inline constexpr int Paste = 1083;
inline constexpr int Copy = 1084;
inline constexpr int Properties = 1100;
inline constexpr int WindowsProperties = 1101;
inline constexpr int SpezSystem = 1102;
inline constexpr int CloseBranch = 1200;
inline constexpr int Open = 1201;
inline constexpr int Refresh = 1202;
inline constexpr int RunAs = 1203;
inline constexpr int OpenWith = 1204;
inline constexpr int CloseOther = 1205;
inline constexpr int CopyPath = 1400;
inline constexpr int PastePath = 1401;
inline constexpr int CopyName = 1403;
} // namespace Tag

// One item as designed.
struct TMenuItemDef {
    PopUp::Item Id;
    const char* Name;
    const char16_t* Caption; // empty for separators
    int Tag;
    const char* Shortcut; // portable key text ("F5", "Del", "Ctrl+C"); empty for none
    int Parent;           // the submenu item, -1 for the top level
    bool Separator;
    bool Submenu;
};

// What the last popup left on an item: it decides whether the item's shortcut acts.
struct TMenuItemState {
    bool Visible = true;
    bool Enabled = true;
    bool Default = false;
    QString Caption;
    int ImageIndex = -1; // image of the shared image list; -1 none
};

// The context menu ListPopUpMain as a model: the designed items and their state.
class TListPopUpMain {
public:
    TListPopUpMain();

    static const std::array<TMenuItemDef, PopUp::Count>& Items();
    static const TMenuItemDef& Def(int item) { return Items()[size_t(item)]; }
    static bool IsTopLevel(int item) { return Def(item).Parent < 0; }
    // The item that carries `tag`; none for Tag::None and unknown tags.
    static std::optional<PopUp::Item> FindByTag(int tag);

    TMenuItemState& operator[](int item) { return FState[size_t(item)]; }
    const TMenuItemState& operator[](int item) const { return FState[size_t(item)]; }

    // Makes `item` the one default item.
    void SetDefault(PopUp::Item item);
    // The first item with the default flag, in menu order; ListPopUpOpen when none has it.
    PopUp::Item DefaultItem() const;
    // Whether the item reacts to a click or its shortcut: visible and enabled, and so is its
    // submenu.
    bool Acts(int item) const;

    // Captions and images of the items that name the external programs. `imageOf` gives the
    // image of a program path; without it images stay as they are.
    void SetUtlExternPgm(const TPgmExtern& pgm, const std::function<int(const QString&)>& imageOf = {});

private:
    std::array<TMenuItemState, PopUp::Count> FState;
};
