// GTK 3 and WebKitGTK 4.1 behind the IDE's two-way bridge.
#include "internal/ide/desktop/window.h"

#include "internal/ide/assets/assets.h"
#include "internal/ide/context.h"
#include "internal/ide/desktop/messages.h"
#include "internal/ide/desktop/policy.h"
#include "internal/ide/dispatcher.h"
#include "internal/platform/child.h"
#include "internal/platform/platform.h"
#include "internal/platform/process.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <future>
#include <thread>

namespace brumo::ide::desktop {

// Window geometry and colour as the front end expects them.
constexpr int Width = 1280, Height = 800, MinWidth = 800, MinHeight = 500;
// GdkRGBA takes fractions from 0 to 1, hence the division: 0x18 is 24 and gives about 0.094. The
// divisor must be a floating-point number, as 24 / 255 in integers is 0.
constexpr GdkRGBA Background = {0x18 / 255.0, 0x18 / 255.0, 0x1C / 255.0, 0x01 / 255.0};

namespace {

// Runs fn on the GTK main thread (at once when already there) and waits.
template <class T>
T onMain(std::function<T()> fn) {
  if (g_main_context_is_owner(g_main_context_default())) return fn();
  std::packaged_task<T()> task(std::move(fn));
  auto result = task.get_future();
  // The task can stay on this stack frame and be passed by address because get() below waits for
  // its result. If fn throws, the future carries the exception to the caller instead of letting it
  // unwind through GLib's C code.
  g_main_context_invoke(
      nullptr,
      [](gpointer data) -> gboolean {
        (*static_cast<std::packaged_task<T()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      &task);
  return result.get();
}

// Runs fn later on the main thread without waiting.
void post(std::function<void()> fn) {
  // The caller may have returned before the loop gets to fn, so it needs a heap copy. The last
  // argument of g_idle_add_full deletes it once the source is removed.
  auto* heap = new std::function<void()>(std::move(fn));
  // The default priority puts the call level with ordinary events; a plain idle source would have
  // to wait behind redraws.
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      heap, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

// Joins the GTK window, the web view and the dispatcher. A call from the page enters at onMessage,
// runs on a thread of its own, and its answer is posted back to the main loop. An event goes the
// other way: Emit, from whatever thread, posts a script that runs in the page. GTK and WebKit
// belong to the main thread, so methods that services may call from elsewhere use post, or onMain
// when they need a result.
class Window : public Context {
 public:
  Window(const Dispatcher& methods) : methods(methods) {
    // The variable's presence switches tracing on; its value is not looked at.
    trace = platform::GetEnv("BRUMO_IDE_TRACE").has_value();
  }

  void Build();

  void Emit(std::string_view name, const Json& payload) override {
    // Both parts go through Dump, so quotes and line breaks in program output stay inside JSON
    // literals and cannot break the script. Name "a" with payload 1 ends in
    // window.__brumoEvent("a",1). The test in front makes the event a no-op while the page has not
    // defined its listener.
    std::string script = "window.__brumoEvent && window.__brumoEvent(" + Dump(Json(name)) + "," +
                         Dump(payload) + ")";
    post([this, script] {
      webkit_web_view_evaluate_javascript(view, script.c_str(), -1, nullptr, nullptr, nullptr,
                                          nullptr, nullptr);
    });
  }
  DialogAnswer OpenFileDialog(const FileDialogSpec& spec) override {
    return dialog(spec, GTK_FILE_CHOOSER_ACTION_OPEN, msg::Open);
  }
  DialogAnswer SaveFileDialog(const FileDialogSpec& spec) override {
    return dialog(spec, GTK_FILE_CHOOSER_ACTION_SAVE, msg::Save);
  }
  DialogAnswer FolderDialog(const std::string& title) override {
    return dialog(FileDialogSpec{title, "", {}}, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER,
                  msg::Choose);
  }
  // The address is passed on as it is. Its scheme has to be checked before, as the bound
  // shell.Window.OpenURL and onPolicy do.
  void OpenURL(const std::string& url) override { openOutside(url); }
  void MinimiseWindow() override {
    post([this] { gtk_window_iconify(GTK_WINDOW(window)); });
  }
  void ToggleMaximiseWindow() override {
    post([this] {
      // The state is read inside the posted function, on the main thread and at the moment of the
      // change, so two quick toggles cancel each other out.
      if (gtk_window_is_maximized(GTK_WINDOW(window))) {
        gtk_window_unmaximize(GTK_WINDOW(window));
      } else {
        gtk_window_maximize(GTK_WINDOW(window));
      }
    });
  }
  void QuitWindow() override {
    // Destroying the window sends no delete-event, so the page is not asked a second time. The
    // "destroy" signal then ends the main loop.
    post([this] { gtk_widget_destroy(window); });
  }
  void StartWindowDrag(int64_t screenX, int64_t screenY) override {
    post([this, screenX, screenY] {
      // The 1 is the primary mouse button, which the user is still holding; GTK moves the window
      // until it is released.
      gtk_window_begin_move_drag(GTK_WINDOW(window), 1, static_cast<gint>(screenX),
                                 static_cast<gint>(screenY), GDK_CURRENT_TIME);
    });
  }

 private:
  DialogAnswer dialog(const FileDialogSpec& spec, GtkFileChooserAction action,
                      std::string_view accept);
  static void onScheme(WebKitURISchemeRequest* request, gpointer);
  static gboolean onPolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                           WebKitPolicyDecisionType type, gpointer);
  static gboolean onDelete(GtkWidget*, GdkEvent*, gpointer self);
  static void openOutside(const std::string& url);
  static gboolean onMessage(WebKitUserContentManager*, JSCValue* value,
                            WebKitScriptMessageReply* reply, gpointer self);

  const Dispatcher& methods;
  bool trace = false;
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
};

void Window::onScheme(WebKitURISchemeRequest* request, gpointer) {
  auto asset = assets::Find(webkit_uri_scheme_request_get_path(request));
  if (!asset) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  // The bytes are part of the program: the stream needs no copy to free.
  GInputStream* stream = g_memory_input_stream_new_from_data(
      asset->Bytes.data(), static_cast<gssize>(asset->Bytes.size()), nullptr);
  // The type is passed without its parameter: "text/html; charset=utf-8" becomes "text/html".
  // Without a semicolon, find gives npos and substr keeps the whole text.
  std::string mime(asset->Mime.substr(0, asset->Mime.find(';')));
  webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(asset->Bytes.size()),
                                   mime.c_str());
  g_object_unref(stream);
}

// The system browser shows web addresses; the child is not waited for
// beyond reaping it.
void Window::openOutside(const std::string& url) {
  platform::ChildSpec spec;
  spec.Args = {"xdg-open", url};
  auto started = platform::Child::Start(spec);
  // A failed start is dropped silently: nobody waits for an answer here.
  if (!started) return;
  std::shared_ptr<platform::Child> child(std::move(*started));
  child->CloseStdin();
  // Waiting on a detached thread keeps the main loop free. The lambda's copy of the pointer keeps
  // the child object alive after this function has returned.
  std::thread([child] { (void)child->Wait(); }).detach();
}

// The view shows the IDE's page and nothing else: a link or a file dropped
// outside the editor would otherwise replace the page and keep the bridge.
gboolean Window::onPolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    // FALSE leaves other decisions, such as those about responses, to WebKit's own handling.
    return FALSE;
  }
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  std::string target = uri ? uri : "";
  Navigation verdict = DecideNavigation(target);
  // The own page is allowed only in this view. A request to show it in a new window falls through
  // and is ignored.
  if (verdict == Navigation::Allow && type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    webkit_policy_decision_use(decision);
    return TRUE;
  }
  if (verdict == Navigation::OpenOutside) openOutside(target);
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

// Closing the window asks the page first, which quits itself once no
// unsaved text is lost. A page that does not answer (not loaded, broken)
// cannot keep the window open.
gboolean Window::onDelete(GtkWidget*, GdkEvent*, gpointer data) {
  auto* self = static_cast<Window*>(data);
  webkit_web_view_evaluate_javascript(
      self->view, "window.__brumoCloseRequested ? window.__brumoCloseRequested() === true : false",
      -1, nullptr, nullptr, nullptr,
      [](GObject* object, GAsyncResult* result, gpointer data) {
        auto* self = static_cast<Window*>(data);
        JSCValue* value =
            webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(object), result, nullptr);
        // Only a real boolean true counts as "the page takes care of it". A script that fails
        // gives a null value, and a missing function gives false; both destroy the window at once.
        bool taken = value && jsc_value_is_boolean(value) && jsc_value_to_boolean(value);
        if (value) g_object_unref(value);
        if (!taken) gtk_widget_destroy(self->window);
      },
      self);
  // TRUE stops GTK from destroying the window itself, since the page's answer arrives later.
  return TRUE;
}

// Takes one call from the page as JSON text and answers with JSON text.
// {"method":"main.App.Version","args":[]} leads to {"ok":true,"value":"0.10.2"}; a failed call
// gives "ok" false and its text under "error". The page therefore gets an ordinary reply in both
// cases and has to look at "ok".
gboolean Window::onMessage(WebKitUserContentManager*, JSCValue* value,
                           WebKitScriptMessageReply* reply, gpointer data) {
  auto* self = static_cast<Window*>(data);
  // Only the IDE's own page reaches the back end. The message does not say
  // which frame sent it; the page's policy allows no frames, and the view
  // shows no other page.
  const char* shown = webkit_web_view_get_uri(self->view);
  if (!shown || !FromIdePage(shown)) {
    webkit_script_message_reply_return_error_message(reply, std::string(msg::NotFromPage).c_str());
    return TRUE;
  }
  char* text = jsc_value_to_string(value);
  std::string message = text ? text : "";
  g_free(text);
  JSCContext* js = jsc_value_get_context(value);
  // The context is only borrowed from value, and both objects are needed after this handler has
  // returned. The references taken here are released in the posted function, on the main thread.
  g_object_ref(js);
  webkit_script_message_reply_ref(reply);
  // Calls may block (a build, a check): each runs on a thread of its own
  // and its answer goes back through the main loop.
  std::thread([self, message, js, reply] {
    // Text that is no JSON becomes a null call and still goes through the dispatcher, so the page
    // gets a reply instead of waiting forever.
    auto parsed = ParseJson(message);
    Json call = parsed ? std::move(*parsed) : Json();
    std::string method = TextField(call, "method");
    if (self->trace) platform::WriteStderr("call " + method + "\n");
    Json args = call.is_object() && call.contains("args") ? call["args"] : Json();
    auto r = self->methods.Call(method, args);
    std::string answer = Dump(r ? Json{{"ok", true}, {"value", *r}}
                                : Json{{"ok", false}, {"error", r.error().Text()}});
    post([answer, js, reply] {
      JSCValue* v = jsc_value_new_string(js, answer.c_str());
      webkit_script_message_reply_return_value(reply, v);
      g_object_unref(v);
      webkit_script_message_reply_unref(reply);
      g_object_unref(js);
    });
  }).detach();
  return TRUE;
}

DialogAnswer Window::dialog(const FileDialogSpec& spec, GtkFileChooserAction action,
                            std::string_view accept) {
  // Capturing by reference works because onMain returns only after the dialog is done. The calling
  // thread is blocked meanwhile, but gtk_dialog_run runs a loop of its own, so the window goes on
  // handling events and posted answers.
  return onMain<DialogAnswer>([&]() -> DialogAnswer {
    GtkWidget* d = gtk_file_chooser_dialog_new(
        spec.Title.c_str(), GTK_WINDOW(window), action, std::string(msg::Cancel).c_str(),
        GTK_RESPONSE_CANCEL, std::string(accept).c_str(), GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(d);
    gtk_file_chooser_set_show_hidden(chooser, FALSE);
    gtk_file_chooser_set_create_folders(chooser, FALSE);
    if (action == GTK_FILE_CHOOSER_ACTION_SAVE) {
      gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
      gtk_file_chooser_set_current_name(chooser, spec.DefaultName.c_str());
    }
    for (const FileFilter& f : spec.Filters) {
      GtkFileFilter* filter = gtk_file_filter_new();
      gtk_file_filter_set_name(filter, f.DisplayName.c_str());
      size_t begin = 0;
      // Splits the pattern at semicolons. "*.brm;*.brmd" has 12 characters: the first round takes
      // 0 to 4 and sets begin to 6, the second finds no semicolon, takes the rest and sets begin
      // to 13, which ends the loop.
      while (begin <= f.Pattern.size()) {
        size_t semi = f.Pattern.find(';', begin);
        if (semi == std::string::npos) semi = f.Pattern.size();
        std::string pattern = f.Pattern.substr(begin, semi - begin);
        // As a glob, "*.*" would demand a dot and hide a file named "Makefile", so it is widened
        // to "*".
        gtk_file_filter_add_pattern(filter, pattern == "*.*" ? "*" : pattern.c_str());
        begin = semi + 1;
      }
      // The chooser takes over the new filter, so it is not released here.
      gtk_file_chooser_add_filter(chooser, filter);
    }
    std::optional<std::string> chosen;
    // Cancelling or closing the dialog leaves chosen empty, which is a valid answer and not an
    // error.
    if (gtk_dialog_run(GTK_DIALOG(d)) == GTK_RESPONSE_ACCEPT) {
      char* name = gtk_file_chooser_get_filename(chooser);
      if (name) chosen = name;
      g_free(name);
    }
    gtk_widget_destroy(d);
    return chosen;
  });
}

// Local storage and caches live in the user's data and cache folders, so
// the page's settings survive a restart.
static std::string userFolder(const char* xdgName, const char* fallback) {
  auto dir = platform::GetEnv(xdgName);
  // An empty variable counts as unset. With XDG_DATA_HOME=/x the folder is /x/brumo-ide; without
  // it, it is .local/share/brumo-ide in the home folder.
  if (dir && !dir->empty()) return platform::JoinPath(*dir, "brumo-ide");
  auto home = platform::HomeDir();
  return platform::JoinPath(home ? *home : "/tmp", std::string(fallback) + "/brumo-ide");
}

void Window::Build() {
  window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), std::string(msg::Title).c_str());
  gtk_window_set_default_size(GTK_WINDOW(window), Width, Height);
  GdkGeometry hints{};
  hints.min_width = MinWidth;
  hints.min_height = MinHeight;
  gtk_window_set_geometry_hints(GTK_WINDOW(window), nullptr, &hints, GDK_HINT_MIN_SIZE);
  // The page draws its own title bar and window buttons.
  gtk_window_set_decorated(GTK_WINDOW(window), FALSE);

  std::string data = userFolder("XDG_DATA_HOME", ".local/share");
  std::string cache = userFolder("XDG_CACHE_HOME", ".cache");
  WebKitWebsiteDataManager* store = webkit_website_data_manager_new(
      "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr);
  WebKitWebContext* web = webkit_web_context_new_with_website_data_manager(store);
  g_object_unref(store);
  // The scheme has to be known to the context before the view loads its first address, which
  // already uses it.
  webkit_web_context_register_uri_scheme(web, "brumo", onScheme, this, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(web);
  webkit_security_manager_register_uri_scheme_as_secure(security, "brumo");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "brumo");

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  // The part after "::" must equal the name registered in the next call. Connecting first means
  // that no message can arrive without a handler.
  g_signal_connect(content, "script-message-with-reply-received::brumo", G_CALLBACK(onMessage),
                   this);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "brumo", nullptr);
  // The context and the content manager can be set only while the view is being constructed, hence
  // g_object_new with properties. The view then holds its own references, and the local ones are
  // dropped.
  view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web,
                                      "user-content-manager", content, nullptr));
  g_object_unref(content);
  g_object_unref(web);
  webkit_web_view_set_background_color(view, &Background);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  g_signal_connect(window, "delete-event", G_CALLBACK(onDelete), this);
  // Connected before the load below, so the first page passes the same rules as any later one.
  g_signal_connect(view, "decide-policy", G_CALLBACK(onPolicy), nullptr);
  webkit_web_view_load_uri(view, "brumo://app/index.html");
  gtk_widget_show_all(window);
}

}  // namespace

base::Result<void> Run(int& argc, char**& argv, const Dispatcher& methods,
                       const std::function<void(Context*)>& startup) {
  // Without a display this returns false and the caller gets an error text; gtk_init would end the
  // process.
  if (!gtk_init_check(&argc, &argv)) return base::Error(std::string(msg::NoDisplay));
  static Window* window = new Window(methods);  // lives until the process ends
  // Services get the context before the window exists. An Emit made here is only queued and runs
  // in gtk_main, by which time Build has set view.
  startup(window);
  window->Build();
  gtk_main();
  return {};
}

}  // namespace brumo::ide::desktop
