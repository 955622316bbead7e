// The drives and their folders as a tree, each folder's subfolders read when it is first
// expanded; linked to a file list, which then lists the selected folder.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>

#include "platform/win/win_control.h"

class TRzFileListBox;

using TTVChangedEvent = std::function<void(TObject* Sender, HTREEITEM Node)>;

// The colour of the frame around the selected node.
class TSelectionPen {
  public:
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);

    std::function<void()> OnChange;

  private:
    TColor FColor = clBtnShadow;
};

class TRzDirectoryTree : public TWinControl {
  public:
    explicit TRzDirectoryTree(TComponent* AOwner);
    ~TRzDirectoryTree() override;

    std::wstring ClassName() const override { return L"TRzDirectoryTree"; }
    // The selected folder without a trailing backslash, a drive's root as "C:\"; empty
    // without a selection.
    std::wstring Directory() const;
    // Selects that folder (a relative path from the current one), reading and expanding
    // the folders above it. A folder not shown yet (made since its parent was read, or
    // hidden) is added to the tree; a path that is no folder raises EOSError and leaves
    // the selection as it was.
    void SetDirectory(const std::wstring& Value);
    // The list that shows the selected folder's files, or nullptr; linking gives it the
    // selected folder at once. The tree holds it by a plain pointer: unlink a list that is
    // destroyed while the tree lives on. Whichever goes first with their form, the tree's
    // going (or its window's) touches no list.
    TRzFileListBox* FileList() const { return FFileList; }
    void SetFileList(TRzFileListBox* Value);
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value);
    int Indent() const { return FIndent; }
    void SetIndent(int Value);
    TSelectionPen& SelectionPen() { return FSelectionPen; }

    // The selected node, nullptr without one, and the folder of any node.
    HTREEITEM Selected() const;
    std::wstring NodePath(HTREEITEM Node) const;

    // Fired when the selected node changes, after the file list has its new folder.
    TTVChangedEvent OnChange;

  protected:
    void CreateParams(TCreateParams& Params) override;
    void HandleCreated() override;
    LRESULT WndProc(UINT Msg, WPARAM W, LPARAM L) override;
    bool NotifyMessage(NMHDR& Header, LRESULT& Result) override;
    virtual void Change(HTREEITEM Node);

  private:
    void AddDrives();
    // Reads a node's subfolders the first time; a node without any loses its button.
    void ReadChildren(HTREEITEM Node);
    // Name under Parent, added in its place in the order when it is not there.
    HTREEITEM FindOrAddChild(HTREEITEM Parent, const std::wstring& Name);
    LRESULT CustomDraw(NMTVCUSTOMDRAW& Draw) const;

    TRzFileListBox* FFileList = nullptr;
    bool FHideSelection = true;
    int FIndent = 19;
    TSelectionPen FSelectionPen;
    mutable TBrush FFrameBrush;
    // Set from WM_DESTROY on: the notifications of a window going away change nothing.
    bool FWindowClosing = false;
};
