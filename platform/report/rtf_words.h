#pragma once
#include <QByteArray>

#include <functional>
#include <optional>

// RTF at the level of tokens: reading control words out of bytes, sorting them into the
// property kinds the model keeps apart, and rewriting their parameters (fonts, colours,
// styles) when one document's content moves into another.
namespace kv::rtf {

struct Token {
    enum class Type { Open, Close, Word, Symbol, Hex, Char, Bin, End };
    Type type = Type::End;
    QByteArray name;      // Word: the letters; Symbol: the one character
    bool hasParam = false;
    qint64 param = 0;
    unsigned char ch = 0; // Hex and Char: the byte
    QByteArray data;      // Bin: the bytes
    int start = 0;        // position of the token's first byte
};

// Reads tokens out of RTF bytes. Line breaks in the source are skipped, as RTF wants;
// "\<newline>" comes back as the word "par".
class Tokenizer {
public:
    explicit Tokenizer(const QByteArray& src, int pos = 0) : s_(src), pos_(pos) {}
    Token next();
    Token peek();
    int pos() const { return pos_; }
    void setPos(int p) { pos_ = p; }
    // From the '{' just read at `openPos`, skips to after its matching '}' and returns the
    // whole group's bytes. An unterminated group runs to the end.
    QByteArray skipGroup(int openPos);

private:
    const QByteArray& s_;
    int pos_ = 0;
};

// The property a control word sets.
enum class WordKind {
    Character,   // run formatting
    Paragraph,   // paragraph formatting (the default for words the engine does not know)
    Row,         // table row definition
    Section,     // section formatting
    BorderOwner, // \brdrt, \chbrdr, \clbrdrb …: says whose the following border words are
    BorderPart,  // \brdrs, \brdrw10, \brdrcf2, \brsp …
};
WordKind classify(const QByteArray& name);
// The kind a border owner gives to the border words after it.
WordKind borderOwnerKind(const QByteArray& name);
// Words that start the body of a document when met in its header.
bool startsBody(const QByteArray& name);

// A control word as written: "\name" followed by its parameter.
QByteArray wordText(const QByteArray& name, bool hasParam, qint64 param);
// Appends a word to a list of control words. For words that simply replace an earlier
// value (\b, \fs, \ql …), an earlier word of the same family is dropped first, so lists
// stay short and compare equal when they mean the same.
void appendWord(QByteArray& list, const QByteArray& name, bool hasParam, qint64 param, bool paragraph);
// True when the list holds a word of that name.
bool hasWord(const QByteArray& list, const QByteArray& name);
// The parameter of the last word of that name in the list.
std::optional<qint64> wordParam(const QByteArray& list, const QByteArray& name);
// Removes every word of the given names from a list of words.
QByteArray removeWords(const QByteArray& list, std::initializer_list<const char*> names);

// Rewrites an RTF fragment, passing each control word with a parameter to `map`; a
// returned value replaces the parameter. Everything else (text, groups, \bin data) is
// copied unchanged.
using ParamMap = std::function<std::optional<qint64>(const QByteArray& name, qint64 param)>;
QByteArray rewriteParams(const QByteArray& fragment, const ParamMap& map);

} // namespace kv::rtf
