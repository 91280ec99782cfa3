#pragma once
// A short message at the bottom of the screen ("Video ad not available at this time") that fades
// out over real time, so it runs its course while the game is paused. One shows at a time: a new
// message replaces the one showing and starts its time again. It never takes touches. The first
// toast awake is instance until it goes.
//
// It sits on an object under a canvas and shows through a CanvasGroup on that object (added when
// missing). When `label` names no text it makes its own: a dark strip at the bottom centre sized
// to the message, with the text on it.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"

#include <string>

namespace engine {

class CanvasGroup;
class Image;
class Text;

class Toast final : public Behaviour {
public:
    static void Describe(Schema<Toast>& s);
    static Toast* instance;

    Ref<Text> label;
    Ref<Image> background;      // resized to the message when the toast made it itself
    float seconds = 2;          // how long Show(text) shows
    float fadeSeconds = 0.5f;   // the last part of the time, over which it fades out
    int fontSize = 30;
    bool showing = false;

    void Show(const std::string& text, float showSeconds);
    void Show(const std::string& text) { Show(text, seconds); }
    void Hide();
    // 1 while showing in full, falling to 0 over the fade.
    float Alpha() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Apply();
    CanvasGroup& Group();
    Ref<CanvasGroup> group_;
    bool own_ = false;      // the label and strip were made here
    double shownAt_ = 0;    // the world's real seconds at Show
    double shownFor_ = 0;   // real seconds since, as of this frame's Update
    float length_ = 0;      // real seconds the current message shows
};

}  // namespace engine
