#pragma once

#include "Foundation/NSObject.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class UIColor;
class UIImage;

enum class UIBarButtonItemStyle { Plain = 0, Bordered = 1, Done = 2 };

enum class UIBarButtonSystemItem {
    Done = 0,
    Cancel = 1,
    Edit = 2,
    Save = 3,
    Add = 4,
    FlexibleSpace = 5,
    FixedSpace = 6,
    Compose = 7,
    Reply = 8,
    Action = 9,
    Organize = 10,
    Bookmarks = 11,
    Search = 12,
    Refresh = 13,
    Stop = 14,
    Camera = 15,
    Trash = 16,
    Play = 17,
    Pause = 18,
    Rewind = 19,
    FastForward = 20,
    Undo = 21,
    Redo = 22,
    PageCurl = 23,
    Close = 24,
};

// A button of a navigation bar or toolbar: an image or a title, and the
// action it sends to its target by selector name.
class UIBarButtonItem : public NSObject {
public:
    // A blank item: no image, title, target or action.
    UIBarButtonItem() = default;
    UIBarButtonItem(std::shared_ptr<UIImage> image, UIBarButtonItemStyle style, const id& target, SEL action);
    UIBarButtonItem(std::string title, UIBarButtonItemStyle style, const id& target, SEL action);
    // One of the platform's standard items: its title or symbol, and for
    // the close item the grey circled cross.
    UIBarButtonItem(UIBarButtonSystemItem systemItem, const id& target, SEL action);

    std::shared_ptr<UIImage> image() const { return m_image; }
    void setImage(std::shared_ptr<UIImage> image);
    const std::string& title() const { return m_title; }
    void setTitle(std::string title);
    UIBarButtonItemStyle style() const { return m_style; }
    // The standard item this was made as, if any.
    std::optional<UIBarButtonSystemItem> systemItem() const { return m_systemItem; }
    id target() const { return m_target.lock(); }
    const SEL& action() const { return m_action; }
    std::shared_ptr<UIColor> tintColor() const { return m_tintColor; }
    void setTintColor(std::shared_ptr<UIColor> color);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // Sends the action to the target, with the item as sender.
    void performAction();

    // The bar showing the item rebuilds its button when the item changes.
    void setChangeHandler(std::function<void()> handler) { m_changeHandler = std::move(handler); }

private:
    void changed();

    std::shared_ptr<UIImage> m_image;
    std::string m_title;
    UIBarButtonItemStyle m_style = UIBarButtonItemStyle::Plain;
    std::weak_ptr<NSObject> m_target;
    SEL m_action;
    std::optional<UIBarButtonSystemItem> m_systemItem;
    std::shared_ptr<UIColor> m_tintColor;
    bool m_enabled = true;
    std::function<void()> m_changeHandler;
};
