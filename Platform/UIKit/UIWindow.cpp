#include "UIKit/UIWindow.h"

#include "Foundation/RunLoop.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIEvent.h"
#include "UIKit/UIGestureRecognizer.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UIPresentationContainerView.h"
#include "UIKit/UITouch.h"
#include "UIKit/UIViewController.h"
#include "UIKit/UIWindowScene.h"

#include <algorithm>

UIWindow::UIWindow(CGRect frame)
    : UIView(frame)
{
    setHidden(true);
}

UIWindow::UIWindow(const std::shared_ptr<UIWindowScene>& scene)
    : UIWindow(UIScreen::mainScreen()->bounds())
{
    m_windowScene = scene;
}

void UIWindow::setWindowScene(const std::shared_ptr<UIWindowScene>& scene)
{
    m_windowScene = scene;
}

std::shared_ptr<UIWindow> UIWindow::window() const
{
    return std::const_pointer_cast<UIWindow>(std::static_pointer_cast<const UIWindow>(shared_from_this()));
}

void UIWindow::setRootViewController(const std::shared_ptr<UIViewController>& controller)
{
    if (m_rootViewController == controller)
        return;
    if (m_rootViewController && m_rootViewController->isViewLoaded())
        m_rootViewController->view()->removeFromSuperview();
    m_rootViewController = controller;
    if (!controller)
        return;
    auto view = controller->view();
    view->setFrame(bounds());
    controller->viewWillAppear(false);
    insertSubviewAtIndex(view, 0);
    controller->viewDidAppear(false);
    setNeedsLayout();
}

void UIWindow::makeKeyAndVisible()
{
    makeKeyWindow();
    setHidden(false);
}

void UIWindow::makeKeyWindow()
{
    if (auto scene = windowScene())
        scene->setKeyWindow(sharedAs<UIWindow>());
}

bool UIWindow::isKeyWindow() const
{
    auto scene = windowScene();
    return scene && scene->keyWindow().get() == this;
}

UIEdgeInsets UIWindow::safeAreaInsets() const
{
    return UIScreen::mainScreen()->safeAreaInsets();
}

void UIWindow::layoutSubviews()
{
    UIView::layoutSubviews();
    if (m_rootViewController && m_rootViewController->isViewLoaded())
        m_rootViewController->view()->setFrame(bounds());
    for (auto& subview : subviews()) {
        if (std::dynamic_pointer_cast<UIPresentationContainerView>(subview))
            subview->setFrame(bounds());
    }
}

void UIWindow::touchBegan(CGPoint location, double timestamp)
{
    if (m_activeTouch)
        touchCancelled(timestamp);
    layoutIfNeeded();
    auto view = hitTest(location, nullptr);
    if (!view)
        return;
    m_activeTouch = make<UITouch>(sharedAs<UIWindow>(), view, location, timestamp);
    m_viewTouchCancelled = false;
    m_viewBeginHeld = false;
    m_recognizers.clear();
    for (auto current = view; current; current = current->superview()) {
        for (const auto& recognizer : current->gestureRecognizers()) {
            if (recognizer->isEnabled()) {
                recognizer->reset();
                m_recognizers.push_back(recognizer);
            }
        }
    }
    double delay = 0;
    for (const auto& recognizer : m_recognizers)
        delay = std::max(delay, recognizer->touchDelay());
    m_viewBeginHeld = delay > 0;
    if (m_viewBeginHeld) {
        std::weak_ptr<UIWindow> weakWindow = sharedAs<UIWindow>();
        std::weak_ptr<UITouch> weakTouch = m_activeTouch;
        RunLoop::main().postAfter(RunLoop::main().now() + delay, [weakWindow, weakTouch] {
            auto window = weakWindow.lock();
            auto touch = weakTouch.lock();
            if (window && touch && window->m_activeTouch == touch)
                window->releaseHeldBegin(RunLoop::main().now());
        });
    }
    deliver(&UIResponder::touchesBegan, &UIGestureRecognizer::touchesBegan, timestamp);
}

bool UIWindow::delayingRecognizerIsUndecided() const
{
    return std::any_of(m_recognizers.begin(), m_recognizers.end(), [](const auto& recognizer) {
        return recognizer->touchDelay() > 0 && recognizer->state() == UIGestureRecognizerState::Possible;
    });
}

// The view hears, late, that the touch began.
void UIWindow::releaseHeldBegin(double timestamp)
{
    if (!m_viewBeginHeld || m_viewTouchCancelled)
        return;
    m_viewBeginHeld = false;
    auto touch = m_activeTouch;
    UITouchSet touches { touch };
    UIEvent event(touches, timestamp);
    if (auto view = touch->view())
        view->touchesBegan(touches, &event);
}

void UIWindow::touchMoved(CGPoint location, double timestamp)
{
    if (!m_activeTouch)
        return;
    m_activeTouch->update(UITouchPhase::Moved, location, timestamp);
    deliver(&UIResponder::touchesMoved, &UIGestureRecognizer::touchesMoved, timestamp);
}

void UIWindow::touchEnded(CGPoint location, double timestamp)
{
    if (!m_activeTouch)
        return;
    m_activeTouch->update(UITouchPhase::Ended, location, timestamp);
    deliver(&UIResponder::touchesEnded, &UIGestureRecognizer::touchesEnded, timestamp);
    finishTouch();
}

void UIWindow::touchCancelled(double timestamp)
{
    if (!m_activeTouch)
        return;
    CGPoint location = m_activeTouch->locationInView(nullptr);
    m_activeTouch->update(UITouchPhase::Cancelled, location, timestamp);
    deliver(&UIResponder::touchesCancelled, &UIGestureRecognizer::touchesCancelled, timestamp);
    finishTouch();
}

void UIWindow::finishTouch()
{
    m_activeTouch.reset();
    m_recognizers.clear();
}

// Recognizers hear each moment of the touch first; the view hears it too
// until one of them recognizes its gesture.
void UIWindow::deliver(TouchPhase viewPhase, RecognizerPhase recognizerPhase, double timestamp)
{
    auto touch = m_activeTouch;
    UITouchSet touches { touch };
    UIEvent event(touches, timestamp);
    // The nearest recognizer to recognize wins: the ones after it fail
    // before they hear this moment.
    auto recognizers = m_recognizers;
    for (const auto& recognizer : recognizers) {
        if (recognizer->state() == UIGestureRecognizerState::Failed)
            continue;
        ((*recognizer).*recognizerPhase)(touches, &event);
        if (recognizer->hasRecognized())
            resolveRecognizers(event);
    }
    if (m_viewTouchCancelled)
        return;
    if (m_viewBeginHeld) {
        bool lifted = viewPhase == &UIResponder::touchesEnded || viewPhase == &UIResponder::touchesCancelled;
        if (!lifted && delayingRecognizerIsUndecided())
            return;
        releaseHeldBegin(timestamp);
        if (viewPhase == &UIResponder::touchesBegan)
            return;
    }
    if (auto view = touch->view())
        ((*view).*viewPhase)(touches, &event);
}

// The first recognizer to recognize takes the touch: the others fail, and
// the view's own touch is cancelled.
void UIWindow::resolveRecognizers(UIEvent& event)
{
    auto winner = std::find_if(m_recognizers.begin(), m_recognizers.end(), [](const auto& recognizer) { return recognizer->hasRecognized(); });
    if (winner == m_recognizers.end())
        return;
    for (const auto& recognizer : m_recognizers) {
        if (recognizer != *winner)
            recognizer->fail();
    }
    if (!(*winner)->cancelsTouchesInView() || m_viewTouchCancelled)
        return;
    m_viewTouchCancelled = true;
    // A view that never heard the touch begin hears nothing of it.
    if (m_viewBeginHeld)
        return;
    if (auto view = m_activeTouch->view())
        view->touchesCancelled(event.allTouches(), &event);
}

void UIWindow::hoverMoved(CGPoint location)
{
    layoutIfNeeded();
    std::vector<std::shared_ptr<UIView>> chain;
    for (auto view = hitTest(location, nullptr); view; view = view->superview())
        chain.push_back(view);
    auto previous = std::move(m_hovered);
    m_hovered.clear();
    for (const auto& weak : previous) {
        auto view = weak.lock();
        if (view && std::find(chain.begin(), chain.end(), view) == chain.end())
            view->hoverChanged(false);
    }
    for (const auto& view : chain) {
        bool wasHovered = std::any_of(previous.begin(), previous.end(), [&view](const auto& weak) { return weak.lock() == view; });
        if (!wasHovered)
            view->hoverChanged(true);
        m_hovered.push_back(view);
    }
}

void UIWindow::hoverExited()
{
    auto previous = std::move(m_hovered);
    m_hovered.clear();
    for (const auto& weak : previous) {
        if (auto view = weak.lock())
            view->hoverChanged(false);
    }
}
