/*
 * Talks to the X server through Qt's own xcb connection to set and read window shapes and to
 * detect a compositor. Each entry point first gets the connection and the native window, and gives
 * up with false or nullopt when either is absent, as on other platforms. Queries wait for the
 * server's reply; the shape requests do not.
 */
#include "ui/x11_shape.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace frameloom {

namespace {

// Replies of xcb are malloc'ed.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

xcb_connection_t* connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The X window of window, or 0 when it has none yet.
xcb_window_t nativeWindow(QWindow* window)
{
    // winId() would create a native window where there is none, so handle() is asked first.
    return window && window->handle() ? xcb_window_t(window->winId()) : 0;
}

// The Shape extension's version as major * 100 + minor; 0 without it.
int shapeVersion(xcb_connection_t* c)
{
    // This data belongs to xcb's cache and must not be freed, so it is not held in a Reply.
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(c, &xcb_shape_id);
    if (!shape || !shape->present)
        return 0;
    Reply<xcb_shape_query_version_reply_t> version(
        xcb_shape_query_version_reply(c, xcb_shape_query_version(c), nullptr));
    // Version 1.1 becomes 101.
    return version ? version->major_version * 100 + version->minor_version : 0;
}

std::vector<xcb_rectangle_t> rectanglesOf(const QRegion& region)
{
    std::vector<xcb_rectangle_t> rects;
    // The protocol's rectangles have 16-bit fields: positions outside -32768..32767 would wrap.
    for (const QRect& r : region)
        rects.push_back({qint16(r.x()), qint16(r.y()), quint16(r.width()), quint16(r.height())});
    return rects;
}

void setShape(xcb_connection_t* c, xcb_window_t window, xcb_shape_kind_t kind, const QRegion* region)
{
    if (!region) {
        // A mask of None removes the shape and gives the window back its default one. An empty
        // region is different: it sets a shape of no rectangles, which leaves nothing.
        xcb_shape_mask(c, XCB_SHAPE_SO_SET, kind, window, 0, 0, XCB_NONE);
        return;
    }
    const std::vector<xcb_rectangle_t> rects = rectanglesOf(*region);
    xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, kind, XCB_CLIP_ORDERING_UNSORTED, window, 0, 0, quint32(rects.size()),
                         rects.data());
}

}  // namespace

bool X11CompositorRunning(QWindow* window)
{
    xcb_connection_t* c = connection();
    const xcb_window_t native = nativeWindow(window);
    if (!c || !native)
        return false;
    // The number of the window's screen: the index of its root among the
    // server's roots.
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, native), nullptr));
    if (!geometry)
        return false;
    int screen = 0;
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it)) {
        if (it.data->root == geometry->root)
            break;
        ++screen;
    }
    // A compositor owns the selection named after its screen, _NET_WM_CM_S0 for the first.
    const std::string name = "_NET_WM_CM_S" + std::to_string(screen);
    // The 1 asks only for an atom that exists already: if nobody has made the name, nobody can own
    // the selection.
    Reply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, quint16(name.size()), name.c_str()), nullptr));
    if (!atom || atom->atom == XCB_NONE)
        return false;
    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr));
    return owner && owner->owner != XCB_NONE;
}

bool X11SetShapes(QWindow* window, const QRegion* bounding, const QRegion* input)
{
    xcb_connection_t* c = connection();
    const xcb_window_t native = nativeWindow(window);
    if (!c || !native)
        return false;
    const int version = shapeVersion(c);
    if (version == 0)
        return false;
    // Input shapes came with Shape 1.1; removing one needs it too.
    const bool inputShapes = version >= 101;
    // Refused before anything is sent, so the caller can fall back to another method with the
    // window's shapes unchanged.
    if (input && !inputShapes)
        return false;
    // Both kinds are written in each call where the server knows them, so a null region clears
    // what an earlier call had set.
    setShape(c, native, XCB_SHAPE_SK_BOUNDING, bounding);
    if (inputShapes)
        setShape(c, native, XCB_SHAPE_SK_INPUT, input);
    // These requests have no reply and would otherwise wait in xcb's buffer. True means that they
    // were sent, not that the server accepted them.
    xcb_flush(c);
    return true;
}

std::optional<QRegion> X11Shape(QWindow* window, bool input)
{
    // nullopt means that the shape could not be read, while an empty region is a real answer.
    xcb_connection_t* c = connection();
    const xcb_window_t native = nativeWindow(window);
    if (!c || !native || shapeVersion(c) == 0)
        return std::nullopt;
    const xcb_shape_kind_t kind = input ? XCB_SHAPE_SK_INPUT : XCB_SHAPE_SK_BOUNDING;
    Reply<xcb_shape_get_rectangles_reply_t> reply(
        xcb_shape_get_rectangles_reply(c, xcb_shape_get_rectangles(c, native, kind), nullptr));
    if (!reply)
        return std::nullopt;
    const xcb_rectangle_t* rects = xcb_shape_get_rectangles_rectangles(reply.get());
    // The server's order need not be QRegion's banded one: united one by one.
    QRegion region;
    for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(reply.get()); ++i)
        region += QRect(rects[i].x, rects[i].y, rects[i].width, rects[i].height);
    return region;
}

}  // namespace frameloom
