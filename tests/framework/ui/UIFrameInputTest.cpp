// UI input while screens change: the interaction block around transitions (given back on
// every path), the back key and presses on the popup backdrop.
#include "tests/framework/ui/UiFrameTestSupport.h"

#include "platform/ui/Button.h"

using namespace ui_frame_test;
using platform::Object;

namespace {

// The slow templates hold the same screen types as the plain ones, but with transitions that run
// until the test calls Finish or Drop. A test can thus stop at any point between start and end
// without stepping time.
class FrameInputTest : public UiFrameTest {
protected:
    void SetUp() override {
        UiFrameTest::SetUp();
        AddTemplate<PopupA>("Test/SlowPopupA", true, true);
        AddTemplate<PopupB>("Test/SlowPopupB", true, true);
    }
};

TEST_F(FrameInputTest, InputIsOffUntilEveryRunningTransitionHasFinished) {
    AddTemplate<PanelB>("Test/SlowPanelB", true, true);
    UIFrame* frame = Build({Layer("Panels", LayerType::Panel, {Info("Test/PanelA"), Info("Test/SlowPanelB")}),
                            Layer("Popups", LayerType::Popup,
                                  {Info("Test/SlowPopupA", false, false, true, true),
                                   Info("Test/SlowPopupB", false, false, true, true)})});
    frame->Open<PanelA>();
    int clicks = 0;
    // The button covers the panel itself, so a tap beside the other screens counts a click exactly
    // when input reaches the frame.
    frame->GetScreen<PanelA>()->GetObject().AddComponent<platform::ui::Button>()->OnClick().AddListener(
        [&] { ++clicks; });
    Step();
    const platform::Vec2 corner{20, 20}; // on PanelA, beside the box of PanelB

    frame->Open<PanelB>();
    EXPECT_FALSE(frame->IsInteractable());
    Tap(corner);
    EXPECT_EQ(clicks, 0) << "no press reaches the frame while a transition runs";
    TransitionOf<PanelB>(*frame).Finish();
    EXPECT_TRUE(frame->IsInteractable());
    Tap(corner);
    EXPECT_EQ(clicks, 1);

    // Two transitions at once: input comes back only after both.
    frame->Open<PopupA>();
    frame->Open<PopupB>();
    // One block per running transition. The block is a count and not a flag, so the first
    // transition to finish cannot switch input back on for the other.
    EXPECT_EQ(frame->BlockCount(), 2);
    EXPECT_EQ(frame->GetScreen<PopupA>()->GetState(), ScreenState::Opening);
    // An opening screen is already visible but not yet open, and only an open screen can be
    // closed.
    EXPECT_TRUE(frame->IsVisible<PopupA>());
    EXPECT_FALSE(frame->IsOpen<PopupA>());
    EXPECT_FALSE(frame->TryClose<PopupA>()) << "still opening";
    TransitionOf<PopupA>(*frame).Finish();
    EXPECT_FALSE(frame->IsInteractable()) << "PopupB still opening";
    // Both popups' entries allow the back key, so it is only the running transition that keeps
    // them open. PopupA has finished opening by now and still stays.
    PressBack();
    EXPECT_TRUE(frame->IsOpen<PopupA>()) << "the back key waits for the transitions";
    EXPECT_EQ(frame->GetScreen<PopupB>()->GetState(), ScreenState::Opening);
    // TryClose refuses without logging, and so does the back key; a plain Close on an opening
    // screen logs an error.
    EXPECT_EQ(logs.Count(platform::log::Level::Error), 0);
    TransitionOf<PopupB>(*frame).Finish();
    EXPECT_TRUE(frame->IsInteractable());
    EXPECT_EQ(frame->BlockCount(), 0);

    // A close blocks too, and the screen stays on through its whole close transition.
    frame->Close<PopupB>();
    EXPECT_FALSE(frame->IsInteractable());
    EXPECT_TRUE(frame->GetScreen<PopupB>()->GetObject().ActiveSelf());
    TransitionOf<PopupB>(*frame).Finish();
    EXPECT_FALSE(frame->GetScreen<PopupB>()->GetObject().ActiveSelf());
    EXPECT_TRUE(frame->IsInteractable());
}

// Tries both ways to close, through the screen and through the frame. A refused close neither adds
// a block nor gives one back, so the count stays at the 1 held by the open, and Finish still
// completes it.
TEST_F(FrameInputTest, ClosingAScreenThatIsStillOpeningIsRefusedAndItGoesOnOpening) {
    UIFrame* frame = Build({Layer("Popups", LayerType::Popup, {Info("Test/SlowPopupA")})});
    UIScreenBase* popup = frame->Open<PopupA>();
    popup->UI_Close();
    EXPECT_TRUE(Logged("[UIFrame] Screen is not in 'Opened' state, can not close: ui_frame_test::PopupA"));
    frame->Close<PopupA>();
    EXPECT_EQ(popup->GetState(), ScreenState::Opening);
    EXPECT_EQ(frame->BlockCount(), 1);
    TransitionOf<PopupA>(*frame).Finish();
    EXPECT_TRUE(frame->IsOpen<PopupA>());
    EXPECT_TRUE(frame->IsInteractable());
}

// Whatever way an open or close fails, the count must return to 0; a block left behind would keep
// the frame's input off for good.
TEST_F(FrameInputTest, TheBlockIsGivenBackOnEveryFailedOpenOrClose) {
    AddTemplate<MessagePopup>("Test/SlowMessagePopup", true, true);
    struct Case {
        const char* name;
        std::function<void(UIFrame&)> fail;
        // Whether the backdrop is still on afterwards. It stays on when a transition gives up, in
        // an open and a close alike, and is off when the open was refused or threw, or the screen
        // is gone.
        bool backdropShown;
    };
    const Case cases[] = {
        {"properties of the wrong type",
         [](UIFrame& f) { f.Open<MessagePopup>(std::make_shared<OtherProps>()); }, false},
        {"a hook that throws",
         [](UIFrame& f) {
             // The exception passes through Open to the caller, so the block has to be given back
             // while it unwinds.
             f.GetScreen<MessagePopup>()->throwOnOpening = true;
             EXPECT_THROW(f.Open<MessagePopup>(), std::runtime_error);
         },
         false},
        {"an open transition that gives up",
         [](UIFrame& f) {
             f.Open<MessagePopup>();
             TransitionOf<MessagePopup>(f).Drop();
         },
         true},
        {"a close transition that gives up",
         [](UIFrame& f) {
             f.Open<MessagePopup>();
             TransitionOf<MessagePopup>(f).Finish();
             f.Close<MessagePopup>();
             TransitionOf<MessagePopup>(f).Drop();
         },
         true},
        {"the screen destroyed while opening",
         [this](UIFrame& f) {
             // Neither Finish nor Drop is called here: the destruction itself must release the
             // block.
             f.Open<MessagePopup>();
             Engine().DestroyImmediate(&f.GetScreen<MessagePopup>()->GetObject());
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new frame for each case, destroyed at its end, so a count or screen left by one
        // failure cannot colour the next.
        UIFrame* frame = Build({Layer("Popups", LayerType::Popup, {Info("Test/SlowMessagePopup")})});
        c.fail(*frame);
        EXPECT_TRUE(frame->IsInteractable());
        EXPECT_EQ(frame->BlockCount(), 0);
        EXPECT_EQ(frame->GetLayerByName("Popups")->BackgroundBlocker()->GetObject().ActiveSelf(),
                  c.backdropShown);
        Engine().DestroyImmediate(&frame->GetObject());
    }
}

TEST_F(FrameInputTest, UnblockingMoreOftenThanBlockingKeepsTheCountAtZero) {
    UIFrame* frame = Build({});
    // Both calls come at a count of 0 and must not take it below. At -2, the single block that
    // follows would only reach -1, and input would stay on during a transition.
    frame->RequestUIInteractionUnblock();
    frame->RequestUIInteractionUnblock();
    EXPECT_EQ(frame->BlockCount(), 0);
    frame->RequestUIInteractionBlock();
    EXPECT_FALSE(frame->IsInteractable());
    frame->RequestUIInteractionUnblock();
    EXPECT_TRUE(frame->IsInteractable()) << "back on at the first unblock that reaches 0";
}

// The key looks at one popup only: the top one of the newest popup layer that shows any. If its
// entry does not allow closing, nothing closes; the key does not go on to a lower popup.
TEST_F(FrameInputTest, TheBackKeyClosesOnlyTheTopPopupOfTheNewestPopupLayerThatShowsOne) {
    struct Case {
        const char* name;
        // The back key permission of PopupA and PopupB, in that order.
        bool lowerEscape, upperEscape;
        std::function<void(UIFrame&)> arrange;
        Journal stillOpen; // after the back key
    };
    const Case cases[] = {
        {"top popup closable",
         true,
         true,
         [](UIFrame& f) { f.Open<PopupA>(), f.Open<PopupB>(); },
         {"PopupA"}},
        {"top popup not closable, lower one is",
         true,
         false,
         [](UIFrame& f) { f.Open<PopupA>(), f.Open<PopupB>(); },
         {"PopupA", "PopupB"}},
        {"the top by place, not by opening order",
         true,
         true,
         [](UIFrame& f) {
             // Opened in reverse, PopupA comes to lie on top and is the one closed, though it is
             // registered before PopupB.
             f.Open<PopupB>();
             f.Open<PopupA>();
         },
         {"PopupB"}},
        {"a newer popup layer shows a popup that is not closable",
         true,
         true,
         [](UIFrame& f) {
             // MessagePopup sits in the Top layer and its entry does not allow the key. PopupA
             // does allow it but lies in an older layer, so both stay.
             f.Open<PopupA>();
             f.Open<MessagePopup>();
         },
         {"PopupA", "MessagePopup"}},
        {"an empty newer popup layer is passed over", true, true, [](UIFrame& f) { f.Open<PopupA>(); }, {}},
        {"panels never close", true, true, [](UIFrame& f) { f.Open<PanelA>(); }, {"PanelA"}},
        {"a run-time registration is not closed",
         true,
         true,
         [](UIFrame& f) {
             // This entry allows both the back key and the backdrop press, yet the key leaves the
             // screen open because it was registered after the frame was built.
             f.AddScreenInfo(f.GetLayerByName("Popups"), Info("Test/PanelB", false, false, true, true));
             f.Open<PanelB>();
         },
         {"PanelB"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIFrame* frame = Build({Layer("Panels", LayerType::Panel, {Info("Test/PanelA")}),
                                Layer("Popups", LayerType::Popup,
                                      {Info("Test/PopupA", false, false, c.lowerEscape),
                                       Info("Test/PopupB", false, false, c.upperEscape)}),
                                Layer("Top", LayerType::Popup, {Info("Test/MessagePopup", true)})});
        c.arrange(*frame);
        PressBack();
        // Collects what is still visible across all layers. Both lists are sorted before the
        // comparison, since the order of layers and screens is not what is tested here.
        Journal open;
        for (UILayer* layer : frame->GetAllLayers())
            for (UIScreenBase* s : layer->GetVisibleScreens())
                open.push_back(s->GetScreenType()->shortName);
        std::ranges::sort(open);
        Journal expected = c.stillOpen;
        std::ranges::sort(expected);
        EXPECT_EQ(open, expected);
        Engine().DestroyImmediate(&frame->GetObject());
    }
}

// The case flag belongs to PopupB, the top popup. PopupA below always allows the press, so it
// would close if a refused press were passed on.
TEST_F(FrameInputTest, APressOnTheBackdropClosesTheTopPopupWhenItsEntryAllows) {
    struct Case {
        const char* name;
        bool bgClick;
        platform::Vec2 where;
        bool closes;
    };
    const Case cases[] = {
        {"beside the popup, closable", true, {30, 30}, true},
        {"beside the popup, not closable", false, {30, 30}, false},
        {"on the popup itself", true, {540, 960}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIFrame* frame = Build({Layer("Popups", LayerType::Popup,
                                      {Info("Test/PopupA", false, false, false, true),
                                       Info("Test/PopupB", false, false, false, c.bgClick)})});
        frame->Open<PopupA>();
        frame->Open<PopupB>();
        Step();
        // Pressed and not yet released, so the check that follows shows that the press alone
        // closes the popup.
        Press(c.where);
        EXPECT_EQ(frame->IsOpen<PopupB>(), !c.closes) << "the press closes, not the release";
        EXPECT_TRUE(frame->IsOpen<PopupA>()) << "only the top popup";
        // Ends the press before the frame goes, so that the next case starts with no pointer held
        // down.
        Release();
        Engine().DestroyImmediate(&frame->GetObject());
    }
}

} // namespace
