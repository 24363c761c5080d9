// The main window: its client area is an element at the page's top-left
// corner, one CSS pixel per pixel of the definition, on the page's grey.
//
// OnActivate runs once per page load, the first time the page is shown
// (its tab in front) after Show(), whether or not the focus is in it yet:
// coming back from another tab or window later runs nothing. Close() ends the simulation: the window goes, and a page in
// its place says so and offers to start again (reloading the page).
#pragma once

#include "TWidget.h"

#include <functional>
#include <memory>
#include <string>

namespace toolkit {

class TForm : public TObject {
public:
    TForm(int clientWidth, int clientHeight, TColor color);
    ~TForm() override;

    // The parent of the top-level panels.
    TWidget* ClientArea() const { return client_.get(); }

    void SetCaption(const std::string& caption);
    void SetFont(TFont font) { client_->SetFont(font); }

    // Starts watching for the activation (at once if the page is active).
    void Show();
    void Close();
    bool Closed() const { return closed_; }

    // Tells screen readers the text politely, at the pace of
    // TAnnouncePace: the text of a live region (aria-live="polite") beside
    // the window, out of sight.
    void Announce(const std::string& text);

    TNotifyEvent OnActivate;
    // Asked by Close() first: false keeps the window (a question of the
    // page's own is open, whose answer may call Close() again).
    std::function<bool()> OnCloseQuery;
    // Once Close() has put the page that says so in the window's place.
    TNotifyEvent OnClose;

private:
    void CheckActivation();
    void SayPending();

    std::unique_ptr<TWidget> client_;
    std::unique_ptr<TWidget> ended_;
    int focusListener_ = 0, visibilityListener_ = 0, pressListener_ = 0, enterListener_ = 0;
    bool activated_ = false;
    bool closed_ = false;
    emscripten::val liveRegion_ = emscripten::val::undefined();
    emscripten::val heading_ = emscripten::val::undefined();
    std::string pending_;
    double lastSaidMs_ = -1;
    int announceTimer_ = 0;
};

}  // namespace toolkit
