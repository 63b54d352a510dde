// Opening, closing and querying screens by exact type; the frame's tree; screen events and
// hooks; the popup backdrop's place; destroy-on-close with injection; the error texts.
#include "tests/framework/ui/UiFrameTestSupport.h"

#include "framework/di/InjectDescriptor.h"
#include "framework/ui/PopupBackgroundBlocker.h"
#include "framework/ui/SortingLayers.h"
#include "platform/resources/LayerNames.h"
#include "platform/ui/Canvas.h"

using namespace ui_frame_test;
using platform::Object;

namespace {

// Opens, closes and queries screens by C++ type on a real UIFrame, then compares the child order,
// the hook journal and the log with exact expected values. A call goes from the screen type to the
// layer that registered it, and from there to the instance that layer holds. Standard() supplies
// the usual two-layer frame, and tests that need other layers build their own. Ordinary misuse is
// logged and the call returns, while conflicting registrations throw std::logic_error. Deferred
// destruction completes at the end of a frame, so a test must call Step() before it checks for it.
class FrameTest : public UiFrameTest {
protected:
    // Two panels below two popups, every popup closable by both the back key and the backdrop.
    UIFrame* Standard() {
        // The first flag after the template path is load-on-demand and the second is
        // destroy-on-close. PanelA and PopupA are therefore created with the frame, the others at
        // their first open, and nothing here is destroyed by closing.
        return Build({Layer("Panels", LayerType::Panel, {Info("Test/PanelA"), Info("Test/PanelB", true)}),
                      Layer("Popups", LayerType::Popup,
                            {Info("Test/PopupA", false, false, true, true),
                             Info("Test/PopupB", true, false, true, true),
                             Info("Test/MessagePopup", true, false, true, true)})});
    }
};

// Checks the tree straight after the build, before any screen is opened, so the later tests can
// rely on this starting state.
TEST_F(FrameTest, BuildsTheCanvasWithItsEventSystemAndOneStretchedChildPerLayer) {
    UIFrame* frame = Standard();
    Object& root = frame->GetObject();
    EXPECT_EQ(root.Name(), "[UIFrame]");
    EXPECT_EQ(root.Layer(), platform::resources::LayerNames::Instance().Find("UI"));
    // The order within the layer, 10000, is not the canvas order itself; SortingLayers combines it
    // with the sorting layer first.
    EXPECT_EQ(frame->MainCanvas()->SortOrder(), SortingLayers::SortOrder(SortingLayers::kUI, 10000));
    // The count must be asserted before the indexed Child() calls below. Three is the event system
    // plus the two layers, in configuration order.
    ASSERT_EQ(root.ChildCount(), 3u);
    EXPECT_EQ(root.Child(0)->Name(), "EventSystem");
    EXPECT_EQ(root.Child(1)->Name(), "Panels");
    EXPECT_EQ(root.Child(2)->Name(), "Popups");
    auto* rect = root.Child(2)->GetComponent<platform::ui::RectTransform>();
    // Anchors at opposite corners with a zero size delta make the layer follow the size of its
    // parent exactly.
    EXPECT_EQ(rect->AnchorMin(), (platform::Vec2{0, 0}));
    EXPECT_EQ(rect->AnchorMax(), (platform::Vec2{1, 1}));
    EXPECT_EQ(rect->SizeDelta(), (platform::Vec2{0, 0}));
    EXPECT_TRUE(frame->IsInitialized());
    EXPECT_TRUE(frame->IsInteractable());

    // Eager screens exist, switched off; on-demand ones do not yet.
    EXPECT_EQ(Children(*frame->GetLayerByName("Panels")), (std::vector<std::string>{"-PanelA"}));
    // A leading minus marks an object that is switched off. The popup layer has one child more
    // than its created screens, because the backdrop lives among them.
    EXPECT_EQ(Children(*frame->GetLayerByName("Popups")),
              (std::vector<std::string>{"-PopupA", "-BackgroundBlocker"}));
    // GetScreen never creates anything, so it gives null for an on-demand screen before its first
    // open. The type is already tied to its layer at registration, which is why the next lookup
    // succeeds.
    EXPECT_EQ(frame->GetScreen<PanelB>(), nullptr);
    EXPECT_EQ(frame->GetLayerByScreenType<PanelB>(), frame->GetLayerByName("Panels"));
    EXPECT_EQ(logs.Count(platform::log::Level::Error), 0);
}

TEST_F(FrameTest, OpensAndClosesByTypeOnPanelAndPopupLayers) {
    UIFrame* frame = Standard();
    // The frame's calls take the screen type as a template argument, which a table cannot store.
    // Wrapping each call in a std::function erases the type, so one loop can run the same checks
    // on unrelated screens.
    struct Case {
        const char* name;
        std::function<UIScreenBase*()> open;
        std::function<void()> close;
        std::function<bool()> isOpen, isVisible;
        std::function<UIScreenBase*()> get;
    };
    // The rows cross panel and popup with eager and on-demand. The last row closes through
    // TryClose, whose result is dropped with a comma and void() to fit the close signature, so
    // both ways of closing get the same state checks.
    const Case cases[] = {
        {"eager panel", [&] { return frame->Open<PanelA>(); }, [&] { frame->Close<PanelA>(); },
         [&] { return frame->IsOpen<PanelA>(); }, [&] { return frame->IsVisible<PanelA>(); },
         [&] { return frame->GetScreen<PanelA>(); }},
        {"on-demand panel", [&] { return frame->Open<PanelB>(); }, [&] { frame->Close<PanelB>(); },
         [&] { return frame->IsOpen<PanelB>(); }, [&] { return frame->IsVisible<PanelB>(); },
         [&] { return frame->GetScreen<PanelB>(); }},
        {"eager popup", [&] { return frame->Open<PopupA>(); }, [&] { frame->Close<PopupA>(); },
         [&] { return frame->IsOpen<PopupA>(); }, [&] { return frame->IsVisible<PopupA>(); },
         [&] { return frame->GetScreen<PopupA>(); }},
        {"on-demand popup", [&] { return frame->Open<PopupB>(); },
         [&] { return frame->TryClose<PopupB>(), void(); }, [&] { return frame->IsOpen<PopupB>(); },
         [&] { return frame->IsVisible<PopupB>(); }, [&] { return frame->GetScreen<PopupB>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIScreenBase* screen = c.open();
        // A null here must end the test, because the screen is dereferenced below.
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen, c.get());
        EXPECT_TRUE(c.isOpen());
        EXPECT_TRUE(c.isVisible());
        EXPECT_TRUE(screen->GetObject().ActiveSelf());
        c.close();
        EXPECT_FALSE(c.isOpen());
        EXPECT_FALSE(c.isVisible());
        // Reading the screen after it was closed is valid because no screen of the standard frame
        // is destroyed on close.
        EXPECT_EQ(screen->GetState(), ScreenState::Closed);
        EXPECT_FALSE(screen->GetObject().ActiveSelf());
        EXPECT_EQ(c.get(), screen) << "kept for the next open";
    }
    // TryClose answers false for a screen that is not open and logs nothing, as the error count
    // below confirms. Close in the same state logs an error, which the misuse test covers.
    EXPECT_FALSE(frame->TryClose<PopupA>()) << "not open";
    // Opening and closing must leave no interaction block behind, or the whole frame would stay
    // deaf to input.
    EXPECT_TRUE(frame->IsInteractable());
    EXPECT_EQ(logs.Count(platform::log::Level::Error), 0);
}

TEST_F(FrameTest, ScreensMatchByExactTypeOnly) {
    // Both types are registered in one layer, so a lookup that accepted subclasses would have a
    // wrong candidate to find.
    UIFrame* frame =
        Build({Layer("Panels", LayerType::Panel, {Info("Test/PanelA"), Info("Test/DerivedPanelA")})});
    int baseOpened = 0, derivedOpened = 0;
    frame->AddEventForScreen<PanelA>(OnScreenEvent::Opened, [&] { ++baseOpened; });
    frame->AddEventForScreen<DerivedPanelA>(OnScreenEvent::Opened, [&] { ++derivedOpened; });

    auto* derived = frame->Open<DerivedPanelA>();
    EXPECT_EQ(baseOpened, 0) << "a callback for the base class is not one for a subclass";
    EXPECT_EQ(derivedOpened, 1);
    EXPECT_FALSE(frame->IsOpen<PanelA>());
    // The cast only brings both pointers to one type for the comparison. Base and derived screens
    // are two separate instances, each found under its own type.
    EXPECT_NE(static_cast<PanelA*>(derived), frame->GetScreen<PanelA>());

    // A type no layer holds is silent: no screen, no error.
    EXPECT_EQ(frame->Open<PopupA>(), nullptr);
    // Close is silent here because no layer knows the type. For a registered type that was never
    // created, the same call logs an error.
    frame->Close<PopupA>();
    EXPECT_FALSE(frame->TryClose<PopupA>());
    EXPECT_EQ(logs.Count(platform::log::Level::Error), 0);
}

// Each step is expected as the callbacks for the type, then the callbacks for all screens, then
// the screen's own hook. Callbacks and hooks write to one journal, so a change in their relative
// order fails the comparison.
TEST_F(FrameTest, EventsAndHooksRunInOrderAndTheObjectIsOffWhenClosed) {
    UIFrame* frame = Standard();
    journal.clear(); // the eager screens' OnCreated
    // Created is registered apart from the loop below, without an all-screens counterpart, so the
    // expected journal has no "all" entry for creation.
    frame->AddEventForScreen<PanelB>(OnScreenEvent::Created,
                                     [&] { journal.push_back("PanelB event Created"); });
    for (OnScreenEvent e : {OnScreenEvent::Opening, OnScreenEvent::Opened, OnScreenEvent::Closing,
                            OnScreenEvent::Closed, OnScreenEvent::Destoryed}) {
        // The event is captured by value because the callback runs long after the loop variable is
        // gone.
        frame->AddEventForScreen<PanelB>(
            e, [this, e] { journal.push_back("PanelB event " + std::string(ToString(e))); });
        frame->AddEventForAllScreens(e, [this, e](UIScreenBase& s) {
            journal.push_back("all " + std::string(ToString(e)) + " " + s.GetScreenType()->shortName);
        });
    }
    // PanelB is on demand, so this first open also creates it. Creation finishes while the object
    // is still off, hence "(inactive)" on OnCreated, and it is complete before Opening begins.
    frame->Open<PanelB>();
    EXPECT_EQ(journal, (Journal{"PanelB event Created", "PanelB.OnCreated (inactive)", "PanelB event Opening",
                                "all Opening PanelB", "PanelB.OnOpening", "PanelB event Opened",
                                "all Opened PanelB", "PanelB.OnOpened"}));
    journal.clear();
    frame->Close<PanelB>();
    // OnClosing still runs with the object on, whereas OnClosed finds it switched off. Work in a
    // screen that needs an active object has to happen in OnClosing.
    EXPECT_EQ(journal, (Journal{"PanelB event Closing", "all Closing PanelB", "PanelB.OnClosing",
                                "PanelB event Closed", "all Closed PanelB", "PanelB.OnClosed (inactive)"}));
    journal.clear();
    // PanelB is not destroyed by closing, so removing its registration is what destroys it here.
    // This needs the screen to be closed first, as it is at this point.
    frame->RemoveScreenInfo<PanelB>();
    Step(); // destroyed at the end of the frame
    EXPECT_EQ(journal,
              (Journal{"PanelB event Destoryed", "all Destoryed PanelB", "PanelB.OnDestroyed (inactive)"}));
}

TEST_F(FrameTest, EventCallbacksAreRemovedOneByOneOrAllForATypeAndEvent) {
    UIFrame* frame = Standard();
    Journal seen;
    // Adding returns a token that identifies this one callback. It has to be kept if the callback
    // is to be removed alone later.
    auto first = frame->AddEventForScreen<PanelA>(OnScreenEvent::Opened, [&] { seen.push_back("first"); });
    frame->AddEventForScreen<PanelA>(OnScreenEvent::Opened, [&] { seen.push_back("second"); });
    frame->AddEventForScreen<PanelA>(OnScreenEvent::Closed, [&] { seen.push_back("closed"); });
    auto all =
        frame->AddEventForAllScreens(OnScreenEvent::Opened, [&](UIScreenBase&) { seen.push_back("all"); });

    frame->Open<PanelA>();
    frame->Close<PanelA>();
    // Callbacks of one type run in the order they were added, and those for all screens follow
    // them.
    EXPECT_EQ(seen, (Journal{"first", "second", "all", "closed"}));

    seen.clear();
    // Removal needs the same event the callback was added for, together with its token. "second"
    // shares type and event with "first" and must survive.
    frame->RemoveEventForScreen<PanelA>(OnScreenEvent::Opened, first);
    frame->RemoveEventForAllScreens(OnScreenEvent::Opened, all);
    frame->Open<PanelA>();
    frame->Close<PanelA>();
    EXPECT_EQ(seen, (Journal{"second", "closed"}));

    seen.clear();
    frame->RemoveAllEventsForScreen<PanelA>(OnScreenEvent::Opened);
    frame->Open<PanelA>();
    frame->Close<PanelA>();
    EXPECT_EQ(seen, (Journal{"closed"})) << "only that type's callbacks of that event go";
}

TEST_F(FrameTest, PropertiesReachTheScreenAndNullKeepsTheLastRecord) {
    UIFrame* frame = Standard();
    // MessagePopup is on demand, so the properties have to reach a screen that is created within
    // the same call.
    auto* popup = frame->Open<MessagePopup>(std::make_shared<MessageProps>("first"));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Properties->content, "first");
    frame->Close<MessagePopup>();
    // Opening without an argument passes a null record. The screen keeps the one from the previous
    // open, so "first" is still there; a caller that wants empty content has to pass a new record.
    frame->Open<MessagePopup>();
    EXPECT_EQ(popup->Properties->content, "first");
    frame->Close<MessagePopup>();

    // A screen of UIScreen<> takes any record.
    auto* any = frame->Open<PopupA>(std::make_shared<MessageProps>("any"));
    // Such a screen holds its properties through a base pointer, so the concrete record must be
    // recovered with a dynamic_cast.
    EXPECT_EQ(dynamic_cast<MessageProps*>(any->Properties.get())->content, "any");
    EXPECT_EQ(logs.Count(platform::log::Level::Error), 0);
}

// Child order is drawing order, later children on top. The lists below fit three moves: an opened
// popup goes last, a closed one goes first, and the backdrop goes just before the topmost open
// popup, or last and off when none is open.
TEST_F(FrameTest, TheBackdropSitsDirectlyBelowTheTopPopup) {
    UIFrame* frame = Standard();
    frame->Open<PopupB>(); // made now, placed after the eager one
    frame->Close<PopupB>();
    UILayer& popups = *frame->GetLayerByName("Popups");
    using Names = std::vector<std::string>;
    EXPECT_EQ(Children(popups), (Names{"-PopupB", "-PopupA", "-BackgroundBlocker"}));

    frame->Open<PopupA>();
    EXPECT_EQ(Children(popups), (Names{"-PopupB", "BackgroundBlocker", "PopupA"}));
    frame->Open<PopupB>();
    // PopupA stays open but falls below the backdrop, so clicks meant for it are covered while
    // PopupB is on top.
    EXPECT_EQ(Children(popups), (Names{"PopupA", "BackgroundBlocker", "PopupB"}));
    // With PopupB gone to the front of the list, PopupA is the top popup again and the backdrop
    // has to move back beneath it.
    frame->Close<PopupB>();
    EXPECT_EQ(Children(popups), (Names{"-PopupB", "BackgroundBlocker", "PopupA"}));
    frame->Close<PopupA>();
    EXPECT_EQ(Children(popups), (Names{"-PopupA", "-PopupB", "-BackgroundBlocker"}));

    // Closing the lower of two popups leaves the backdrop under the upper one.
    frame->Open<PopupA>();
    frame->Open<PopupB>();
    frame->Close<PopupA>();
    // PopupA was open under the backdrop and moves to the front when closed. PopupB is still open,
    // so the backdrop must stay on.
    EXPECT_EQ(Children(popups), (Names{"-PopupA", "BackgroundBlocker", "PopupB"}));
    EXPECT_EQ(popups.BackgroundBlocker()->GetComponent<platform::ui::Image>()->GetColor(),
              (platform::Color{0, 0, 0, 0.75f}));
}

// A popup with a dependency: the frame injects screens it creates, at each creation.
struct ShopService {
    int id = 7;
};
// The descriptor names the field to fill, and the container finds the value by the field's type.
// Both bases are needed: one makes it a screen, the other makes it visible to injection.
class InjectedPopup final : public RecordingScreen<>, public Corvane::InjectionFramework::IInjectable {
    CORVANE_INJECTABLE(InjectedPopup, d) { d.Field(&InjectedPopup::shop); }

public:
    using RecordingScreen::RecordingScreen;
    // Not owned. It stays null until injection, so a value after Open proves that the frame
    // injected this instance.
    ShopService* shop = nullptr;
};

TEST_F(FrameTest, DestroyOnCloseScreensAreMadeAndInjectedAgainAtEachOpen) {
    ShopService shop;
    // This container is a process-wide instance and outlives the test, while shop is a local
    // variable.
    auto& container = Corvane::InjectionFramework::ProjectContext::Instance().GetDiContainer();
    container.RegisterInstance(shop);
    // The template must be known before Build, since registering a screen info resolves its
    // template.
    AddTemplate<InjectedPopup>("Test/InjectedPopup", true);
    UIFrame* frame = Build({Layer("Popups", LayerType::Popup, {Info("Test/InjectedPopup", true, true)})});
    int created = 0, destroyed = 0;
    frame->AddEventForScreen<InjectedPopup>(OnScreenEvent::Created, [&] { ++created; });
    frame->AddEventForScreen<InjectedPopup>(OnScreenEvent::Destoryed, [&] { ++destroyed; });

    // The handle turns false once its object is destroyed, so it can be tested after the close. A
    // raw pointer would dangle there.
    platform::Handle<InjectedPopup> first = frame->Open<InjectedPopup>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->shop, &shop);
    frame->Close<InjectedPopup>();
    // The layer forgets the screen at once, although the object itself lives until the end of the
    // frame. A reopen in between therefore cannot get the dying instance back.
    EXPECT_EQ(frame->GetScreen<InjectedPopup>(), nullptr);
    Step();
    EXPECT_FALSE(first) << "destroyed at the end of the frame";
    EXPECT_EQ(destroyed, 1);

    InjectedPopup* second = frame->Open<InjectedPopup>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->shop, &shop);
    // One creation for each open: the second Open made a new object, and that object was injected
    // as well.
    EXPECT_EQ(created, 2);
    EXPECT_TRUE(frame->IsOpen<InjectedPopup>());
    frame->Close<InjectedPopup>();
    Step();
    // Has to happen before shop goes out of scope, or the container would keep a pointer to a dead
    // local.
    container.UnregisterInstance(shop);
}

TEST_F(FrameTest, RunTimeLayersAndRegistrations) {
    UIFrame* frame = Standard();
    // The last argument names the existing layer that the new one is placed beneath.
    UILayer* overlay = frame->AddLayer("Overlay", LayerType::Popup, "Popups");
    ASSERT_NE(overlay, nullptr);
    Object& root = frame->GetObject();
    // The children were EventSystem 0, Panels 1 and Popups 2. Overlay takes index 2 and pushes
    // Popups to 3, so tree order and creation order now differ.
    EXPECT_EQ(root.Child(2), &overlay->GetObject()) << "drawn directly below Popups";
    EXPECT_EQ(frame->GetAllLayers().back(), overlay) << "newest in creation order";
    // An unknown neighbour name is no error: the layer goes to the end, after the four children at
    // 0 to 3.
    EXPECT_EQ(frame->AddLayer("Last", LayerType::Panel, "NoSuchLayer")->GetObject().SiblingIndex(), 4);

    AddTemplate<InjectedPopup>("Test/InjectedPopup", true);
    frame->AddScreenInfo(overlay, Info("Test/InjectedPopup", true));
    EXPECT_EQ(frame->GetLayerByScreenType<InjectedPopup>(), overlay);
    // A type belongs to one layer at most, because lookups by type return a single layer. The
    // second registration throws.
    EXPECT_THROW(frame->AddScreenInfo(frame->GetLayerByName("Last"), Info("Test/InjectedPopup", true)),
                 std::logic_error);
    EXPECT_EQ(frame->GetLayerByName("Last")->GetAllScreenTypes().size(), 0u) << "nothing half-registered";

    frame->Open<PopupA>();
    // An open screen may not be unregistered. The request is logged and refused, and the type
    // stays mapped to its layer, so the same call works after the close.
    frame->RemoveScreenInfo<PopupA>();
    EXPECT_TRUE(Logged("[UIFrame] Screen should be in closed state."));
    EXPECT_EQ(frame->GetLayerByScreenType<PopupA>(), frame->GetLayerByName("Popups"));
    frame->Close<PopupA>();
    frame->RemoveScreenInfo<PopupA>();
    EXPECT_EQ(frame->GetLayerByScreenType<PopupA>(), nullptr);
    EXPECT_EQ(frame->Open<PopupA>(), nullptr);
}

TEST_F(FrameTest, MisuseIsRefusedWithTheExactErrorText) {
    // The template loads but carries no screen component, which separates that error from a
    // template that cannot be found.
    resources->RegisterFactory("Test/Plain",
                               [this](Object* parent) { return Engine().CreateObject("Plain", parent); });
    struct Case {
        const char* name;
        std::function<void(UIFrame&)> act;
        std::string message;
    };
    // Some messages carry the qualified type name and others the short one, so only part of the
    // table can use this string.
    const std::string a = "ui_frame_test::PanelA";
    const Case cases[] = {
        {"template missing", [](UIFrame& f) { f.AddScreenInfo(f.GetLayerByName("Panels"), Info("")); },
         "[UIFrame] Layer Panels has a null reference."},
        {"template no file answers",
         [](UIFrame& f) { f.AddScreenInfo(f.GetLayerByName("Panels"), Info("Test/Nowhere")); },
         "[UIFrame] Layer Panels has a null reference."},
        {"template without a screen",
         [](UIFrame& f) { f.AddScreenInfo(f.GetLayerByName("Panels"), Info("Test/Plain")); },
         "[UIFrame] UIScreenBase component not found on Plain in layer Panels."},
        {"registered twice",
         [](UIFrame& f) { f.GetLayerByName("Panels")->AddScreenInfo(Info("Test/PanelA")); },
         "[UIFrame] Screen PanelA already added to the layer!"},
        {"open without a screen info",
         [](UIFrame& f) {
             // Removing the info directly from the layer bypasses the frame, which still maps the
             // type to Panels. Open then reaches the layer and fails there with an error, unlike a
             // type the frame does not know, which is silent.
             f.GetLayerByName("Panels")->RemoveScreenInfo(ScreenTypeOf<PanelA>());
             f.Open<PanelA>();
         },
         "[UIFrame] Screen info not found: " + a},
        {"open twice",
         [](UIFrame& f) {
             // The second Open returns the screen that is already open, so a caller gets a usable
             // pointer in spite of the logged error.
             UIScreenBase* first = f.Open<PanelA>();
             EXPECT_EQ(f.Open<PanelA>(), first);
             EXPECT_TRUE(f.IsInteractable()) << "no block taken";
         },
         "[UIFrame] Screen is not in 'Closed' state, can not open: " + a},
        {"close never made", [](UIFrame& f) { f.Close<PanelB>(); },
         "[UIFrame] Screen is not instantiated, can not close: ui_frame_test::PanelB"},
        {"close when closed", [](UIFrame& f) { f.Close<PanelA>(); },
         "[UIFrame] Screen is not in 'Opened' state, can not close: " + a},
        {"remove an unknown type", [](UIFrame& f) { f.RemoveScreenInfo<DerivedPanelA>(); },
         "[UIFrame] Layer not found for the screen type of DerivedPanelA"},
        {"wrong properties",
         [](UIFrame& f) {
             // The screen is created and returned even though the record has the wrong type, but
             // it never becomes visible. A non-null result alone does not show that the opening
             // went through.
             EXPECT_NE(f.Open<MessagePopup>(std::make_shared<OtherProps>()), nullptr);
             EXPECT_FALSE(f.IsVisible<MessagePopup>());
         },
         "[UIFrame] Properties passed have wrong type! (ui_frame_test::OtherProps instead of "
         "ui_frame_test::MessageProps)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own frame, because some of them change registrations or leave a
        // screen open.
        UIFrame* frame = Standard();
        // Cleared after the build, so the message found below can come only from the action under
        // test.
        logs.Clear();
        c.act(*frame);
        EXPECT_TRUE(Logged(c.message))
            << (logs.Lines().empty() ? "nothing logged" : logs.Lines().front().text);
        // Destroyed immediately rather than at the end of a frame, so the next case does not start
        // beside the old frame.
        Engine().DestroyImmediate(&frame->GetObject());
    }
}

TEST_F(FrameTest, ConfigurationErrorsStopInitialisation) {
    struct Case {
        const char* name;
        std::vector<LayerInfo> layers;
        std::string message;
    };
    // The first case has no screens at all, so the layer name alone causes it. The second uses
    // different layer names, so the shared type alone does.
    const Case cases[] = {
        {"two layers of one name",
         {Layer("Panels", LayerType::Panel, {}), Layer("Panels", LayerType::Popup, {})},
         "[UIFrame] Layer Panels exists already."},
        {"one type in two layers",
         {Layer("Panels", LayerType::Panel, {Info("Test/PanelA", true)}),
          Layer("Popups", LayerType::Popup, {Info("Test/PanelA", true)})},
         "[UIFrame] Screen PanelA is registered in layers Panels and Popups."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UISettings settings;
        settings.layers = c.layers;
        // Building only creates the object. Calling Initialize separately lets the test catch its
        // exception and still hold the frame.
        UIFrame* frame = settings.BuildUIFrame();
        EXPECT_THROW(frame->Initialize(), std::logic_error);
        // A failed Initialize leaves the frame marked as not initialized, and the reason is logged
        // as well as thrown.
        EXPECT_FALSE(frame->IsInitialized());
        EXPECT_TRUE(Logged(c.message));
        // The object survives the exception and has to be removed by hand.
        Engine().DestroyImmediate(&frame->GetObject());
    }
}

} // namespace
