#include "console/line_editor.h"

#include <cerrno>
#include <string_view>

#if KEF_HAVE_LIBEDIT
#include <histedit.h>
#endif

namespace kef {

#if KEF_HAVE_LIBEDIT

namespace {

bool is_blank(std::string_view line) {
    return line.find_first_not_of(" \t\n\r\f\v") == std::string_view::npos;
}

class LibeditEditor final : public LineEditor {
  public:
    LibeditEditor(EditLine* editor, History* list, std::FILE* out, std::string history_file)
        : editor_(editor), history_(list), out_(out), history_file_(std::move(history_file)) {
        HistEvent event;
        history(history_, &event, H_SETSIZE, history_size);
        history(history_, &event, H_SETUNIQUE, 1);
        if (!history_file_.empty()) history(history_, &event, H_LOAD, history_file_.c_str());
        el_set(editor_, EL_CLIENTDATA, this);
        el_set(editor_, EL_EDITOR, "emacs");
        el_set(editor_, EL_SIGNAL, 1);
        el_set(editor_, EL_PROMPT, &LibeditEditor::prompt_of);
        el_set(editor_, EL_HIST, history, history_);
    }

    ~LibeditEditor() override {
        HistEvent event;
        if (added_ && !history_file_.empty()) {
            history(history_, &event, H_SAVE, history_file_.c_str());
        }
        el_end(editor_);
        history_end(history_);
    }

    LineStatus read_line(const std::string& prompt, std::string& line) override {
        prompt_ = prompt;
        int count = 0;
        const char* text = nullptr;
        do {
            errno = 0;
            text = el_gets(editor_, &count);
        } while (text == nullptr && count < 0 && errno == EINTR);
        if (text == nullptr || count <= 0) {
            if (count < 0) return LineStatus::error;
            // The end of the input: the next output starts on a line of its own.
            std::fputc('\n', out_);
            std::fflush(out_);
            return LineStatus::end;
        }
        line.assign(text, static_cast<std::size_t>(count));
        remember(line);
        return LineStatus::ok;
    }

  private:
    static char* prompt_of(EditLine* editor) {
        void* self = nullptr;
        el_get(editor, EL_CLIENTDATA, &self);
        return static_cast<LibeditEditor*>(self)->prompt_.data();
    }

    void remember(std::string_view line) {
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
            line.remove_suffix(1);
        }
        if (is_blank(line)) return;
        HistEvent event;
        history(history_, &event, H_ENTER, std::string(line).c_str());
        added_ = true;
    }

    EditLine* editor_;
    History* history_;
    std::FILE* out_;
    std::string history_file_;
    std::string prompt_;
    bool added_ = false;
};

}  // namespace

std::unique_ptr<LineEditor> LineEditor::open(std::FILE* in, std::FILE* out,
                                             const std::string& history_file) {
    History* list = history_init();
    if (list == nullptr) return nullptr;
    EditLine* editor = el_init("kef", in, out, out);
    if (editor == nullptr) {
        history_end(list);
        return nullptr;
    }
    return std::make_unique<LibeditEditor>(editor, list, out, history_file);
}

bool line_editor_built_in() {
    return true;
}

#else

std::unique_ptr<LineEditor> LineEditor::open(std::FILE*, std::FILE*, const std::string&) {
    return nullptr;
}

bool line_editor_built_in() {
    return false;
}

#endif

}  // namespace kef
