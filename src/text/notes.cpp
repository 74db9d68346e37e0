#include "text/notes.h"

#include <cstdarg>
#include <string>

namespace kef {

void Notes::note(const char* format, ...) {
    made_ = made_ || counting_;
    if (out_ == nullptr) return;
    made_ = true;
    std::string text = "Hinweis: ";
    std::va_list args;
    va_start(args, format);
    append_vformat(text, format, args);
    va_end(args);
    text += '\n';
    out_->write(text);
    out_->flush();
    given_ = true;
}

}  // namespace kef
