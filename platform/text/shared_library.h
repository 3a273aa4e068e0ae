#pragma once
// A shared library the program needs for a few actions only (archives, workbooks),
// opened when one of them first runs instead of at every start: loading a library
// with its own dependencies costs the start of the program several milliseconds.
#include "platform/text/program_error.h"

#include <QString>
#include <dlfcn.h>

namespace kv {

class SharedLibrary {
public:
    // `file`: the name the library is installed under (its soname). Stays loaded
    // for the rest of the run.
    explicit SharedLibrary(const char* file) : file_(file), handle_(dlopen(file, RTLD_NOW | RTLD_LOCAL))
    {
        if (!handle_)
            fail();
    }

    // Sets `fn` to the library's function `name`; ProgramError when it is missing.
    template <typename F>
    void get(F& fn, const char* name)
    {
        fn = reinterpret_cast<F>(dlsym(handle_, name));
        if (!fn)
            fail();
    }

private:
    [[noreturn]] void fail()
    {
        const char* why = dlerror();
        throw ProgramError(QStringLiteral("Не удалось загрузить библиотеку %1: %2")
                               .arg(QString::fromLocal8Bit(file_), QString::fromLocal8Bit(why ? why : "")));
    }

    const char* file_;
    void* handle_;
};

} // namespace kv

// A library's functions looked up together, the first time any is needed:
//   #define KV_FOO_FUNCTIONS(X) X(foo_open) X(foo_close)
//   KV_LIBRARY_FUNCTIONS(Foo, foo, "libfoo.so.1", KV_FOO_FUNCTIONS)
// declares `struct Foo` with a pointer per function, named and typed as the function
// its header declares, and `const Foo& foo()`, which opens the library and looks up
// every function on its first call (ProgramError when one is missing; the next call
// tries again).
#define KV_LIBRARY_DECLARE_(f) decltype(&::f) f;
#define KV_LIBRARY_LOOKUP_(f) lib.get(table.f, #f);
#define KV_LIBRARY_FUNCTIONS(Type, accessor, soname, LIST) \
    struct Type { \
        LIST(KV_LIBRARY_DECLARE_) \
    }; \
    const Type& accessor() \
    { \
        static const Type loaded = [] { \
            ::kv::SharedLibrary lib(soname); \
            Type table; \
            LIST(KV_LIBRARY_LOOKUP_) \
            return table; \
        }(); \
        return loaded; \
    }
