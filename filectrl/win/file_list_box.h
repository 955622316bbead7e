// The list of the files of one directory that match a mask.
#pragma once

#include <string>
#include <vector>

#include "platform/win/win_control.h"

// A list box of file names: no folders, no hidden or system files, the mask matched on the
// long name only and in any letter case ("*.htm" lists no ".html" file), in Explorer's
// order. Before its window exists it keeps its settings and reads nothing; the directory
// is read when the window is made.
class TRzFileListBox : public TWinControl {
  public:
    explicit TRzFileListBox(TComponent* AOwner);
    ~TRzFileListBox() override;

    std::wstring ClassName() const override { return L"TRzFileListBox"; }
    // The directory listed, without a trailing backslash except a drive root ("C:\").
    // Until one is set, the process's current directory when first asked or listed.
    const std::wstring& Directory() const;
    // Lists that directory anew and makes it the process's current directory. A directory
    // that cannot be made current raises EOSError and changes nothing; one that can but
    // cannot be read lists nothing. A bare drive ("C:") is its root.
    void SetDirectory(const std::wstring& Value);
    const std::wstring& Mask() const { return FMask; }
    // Lists the directory anew with the new mask, keeping the selection by name where it
    // is still listed. Masks separated by ';' list the files matching any of them.
    void SetMask(const std::wstring& Value);
    // The directory, a backslash and the selected name; empty with no selection.
    std::wstring FileName() const;
    // Reads the directory again, keeping the selection by name where it is still listed.
    void UpdateFileList();
    // The control's own height for the font until one is set.
    int ItemHeight() const;
    void SetItemHeight(int Value);
    int Count() const { return static_cast<int>(FNames.size()); }
    // Raises EListError out of range.
    std::wstring Item(int Index) const;
    int ItemIndex() const;  // -1: none
    // Out of range: no selection.
    void SetItemIndex(int Value);
    // OnDblClick (inherited from TControl) fires on a double click on an item.

    // The names of the files of Directory that match Mask, in Explorer's order; none when
    // the directory cannot be read.
    static std::vector<std::wstring> ReadFileNames(const std::wstring& Directory,
                                                   const std::wstring& Mask);

  protected:
    void CreateParams(TCreateParams& Params) override;
    void HandleCreated() override;
    LRESULT WndProc(UINT Msg, WPARAM W, LPARAM L) override;
    bool CommandNotify(WORD Code) override;
    void FontChanged() override;

  private:
    // Reads the directory and shows its names, selecting Selected where it is listed.
    void ListFiles(const std::wstring& Selected);
    std::wstring SelectedName() const;
    // To the window: made first when the control has none, except for const readers.
    LRESULT Send(UINT Msg, WPARAM W = 0, LPARAM L = 0);
    LRESULT Send(UINT Msg, WPARAM W = 0, LPARAM L = 0) const;

    mutable std::wstring FDirectory;
    std::wstring FMask = L"*.*";
    int FItemHeight = 0;  // 0: the control's own
    // What the control shows, in order.
    std::vector<std::wstring> FNames;
    // The selection of a window being destroyed, for the window made anew.
    std::wstring FKeptSelection;
    // While the list handles a double click below its items.
    bool FDoubleClickOffItems = false;
};
