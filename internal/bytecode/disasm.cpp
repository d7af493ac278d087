// The listings of `brumo compile`: text and JSON, both reading the code
// through decodeOperands so that they agree instruction by instruction.
#include <cstdio>

#include "internal/base/format.h"
#include "internal/base/json_writer.h"
#include "internal/base/quote.h"
#include "internal/bytecode/bytecode.h"
#include "internal/bytecode/instruction.h"
#include "internal/bytecode/messages.h"

namespace brumo::bytecode {

namespace {

// Renders a compiled function as a text listing or as JSON. Both walk the code from offset 0, pass
// each position to decodeOperands, and step on by the opcode byte plus the operand bytes it
// reports. The operand text comes from the decoded fields, the comment from the function's own
// tables, such as its constants or local names. Bytes that form no instruction have no known
// length, so both walks stop at the first such place and print the reason. Nested functions are
// rendered by recursion after the function that holds them.
struct decoded {
  std::string operands;
  // May be empty: the text listing then leaves out the semicolon part, the JSON the whole
  // "comment" key.
  std::string comment;
  size_t size = 0;  // operand bytes
  // Set when no whole instruction starts here; size is then still 0 and says nothing about where
  // the next one begins.
  std::string error;
};

}  // namespace

// Strings are quoted so that the text "12" and the number 12 look different in the listing.
static std::string formatConstant(const runtime::Value& v) {
  if (v.IsString()) return base::Quote(v.Text());
  return runtime::Display(v);
}

// For operands that must name a text constant. An index past the pool gives the out-of-bounds mark
// instead of a read beyond the vector; a constant of another kind gives no comment.
static std::string nameComment(const Function& fn, uint32_t index) {
  if (index >= fn.Constants.size()) return std::string(msg::OutOfBounds);
  const runtime::Value& v = fn.Constants[index];
  if (v.IsString()) return base::Quote(v.Text());
  return "";
}

// Reads only the low two bits: 1 gives "start", 2 gives "end", 3 gives "start+end". A value such
// as 4 has neither and gets the empty mark.
static std::string flagsComment(uint32_t flags) {
  std::string out;
  if (flags & 1) out = "start";
  if (flags & 2) out += out.empty() ? "end" : "+end";
  if (out.empty()) out = msg::EmptyFlags;
  return out;
}

static std::string builtinComment(uint32_t index) {
  if (index >= BuiltinCount) return std::string(msg::OutOfBounds);
  return std::string(BuiltinNames[index]);
}

// A slot without a recorded name yields an empty text, which callers treat as no comment rather
// than as an error.
static std::string localComment(const Function& fn, uint32_t slot) {
  return slot < fn.LocalNames.size() ? fn.LocalNames[slot] : "";
}

// The plus sign marks the number as a relative distance: 5 becomes "+5", 0 becomes "+0", and -3
// keeps its own sign.
static std::string signedText(int32_t v) { return (v >= 0 ? "+" : "") + std::to_string(v); }

// The operands of the instruction at `code[at]` as the listings show them,
// formatted by its operand layout.
static decoded decodeOperands(const Function& fn, std::span<const uint8_t> code, size_t at) {
  decoded d;
  const Instruction ins = Decode(code, at);
  if (!ins.Valid()) {
    // Decode fills Error for cut operands only. An empty Error means the opcode byte itself is
    // unknown, so that message is built here from the byte.
    if (!ins.Error.empty()) {
      d.error = ins.Error;
      return d;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, msg::UnknownOpcode.data(), ins.Op);
    d.error = buf;
    return d;
  }
  // Length counts the opcode byte, so a layout with one u16 has length 3 and size 2.
  d.size = ins.Length - 1;
  // Unsigned copies serve indexes and counts. A negative s16 would turn into a huge number here,
  // so the layouts with a jump offset print ins.Field[0] itself.
  const auto a = static_cast<uint32_t>(ins.Field[0]);
  const auto b = static_cast<uint32_t>(ins.Field[1]);
  const auto c = static_cast<uint32_t>(ins.Field[2]);
  const auto e = static_cast<uint32_t>(ins.Field[3]);
  const std::string both = std::to_string(a) + " " + std::to_string(b);
  switch (Info(ins.Op).Layout) {
    case Operands::None:
    case Operands::Invalid:
      break;
    case Operands::Const:
      d.operands = std::to_string(a);
      d.comment =
          a < fn.Constants.size() ? formatConstant(fn.Constants[a]) : std::string(msg::OutOfBounds);
      break;
    case Operands::Local:
      d.operands = std::to_string(a);
      d.comment = localComment(fn, a);
      break;
    case Operands::Upvalue:
      d.operands = std::to_string(a);
      if (a < fn.Upvalues.size()) d.comment = fn.Upvalues[a].Name;
      break;
    case Operands::Name:
      d.operands = std::to_string(a);
      d.comment = nameComment(fn, a);
      break;
    case Operands::Builtin:
      d.operands = std::to_string(a);
      d.comment = builtinComment(a);
      break;
    case Operands::Flags: {
      char buf[16];
      // The two usual bits are printed at fixed width, so 1 shows as 0b01 and not as 0b1.
      std::snprintf(buf, sizeof buf, "0b%c%c", (a & 2) ? '1' : '0', (a & 1) ? '1' : '0');
      d.operands = buf;
      if (a > 3) {
        // More than two bits: all of them, as binary digits.
        std::string bits;
        // Takes the lowest bit first and inserts it at the front, which puts the highest bit on
        // the left: 5 gives 1, then 01, then 101. The loop ends with the last set bit, so there
        // are no leading zeros.
        for (uint32_t x = a; x != 0; x >>= 1) bits.insert(bits.begin(), (x & 1) ? '1' : '0');
        d.operands = "0b" + bits;
      }
      d.comment = flagsComment(a);
      break;
    }
    case Operands::Jump:
      d.operands = signedText(ins.Field[0]);
      break;
    case Operands::Count8:
    case Operands::Count16:
    case Operands::Slot:
      d.operands = std::to_string(a);
      break;
    case Operands::NameCount:
    case Operands::Import:
      d.operands = both;
      d.comment = nameComment(fn, a);
      break;
    case Operands::BuiltinCount:
      d.operands = both;
      d.comment = builtinComment(a);
      break;
    case Operands::Closure: {
      d.operands = both;
      if (a < fn.NestedFunctions.size()) d.comment = fn.NestedFunctions[a]->Name;
      std::string pairs;
      for (uint32_t i = 0; i < b; ++i) {
        // The pairs start behind the opcode, the u16 function index and the u8 count, hence at +
        // 4. With a count of 2 they take the bytes at + 4 to at + 7. Decode has already checked
        // that the whole trailer lies inside the code, so these reads need no check of their own.
        const uint8_t kind = code[at + 4 + 2 * i];
        const uint8_t idx = code[at + 5 + 2 * i];
        if (i > 0) pairs += ", ";
        pairs += (kind != 0 ? "local " : "upvalue ") + std::to_string(idx);
      }
      // Appended to the nested function's name, for example "[local 1, upvalue 0]". A closure that
      // captures nothing shows the name alone.
      if (b > 0) d.comment += "  [" + pairs + "]";
      break;
    }
    case Operands::Handler:
      d.operands = signedText(ins.Field[0]) + " " + std::to_string(b);
      d.comment = localComment(fn, b);
      break;
    case Operands::IterNext:
      d.operands = signedText(ins.Field[0]) + " " + std::to_string(b);
      break;
    case Operands::Class: {
      // The sentinel is no pool index but means that the class has no parent or no doc text. It
      // must be tested before nameComment, which would report it as out of bounds. Fields 3,
      // sentinel, sentinel, 2 print as "3 - - 2".
      auto orDash = [](uint32_t v) {
        return v == NoParentSentinel ? std::string("-") : std::to_string(v);
      };
      d.operands = std::to_string(a) + " " + orDash(b) + " " + orDash(c) + " " + std::to_string(e);
      d.comment =
          base::Format(msg::BuildClassComment, nameComment(fn, a),
                       b == NoParentSentinel ? std::string(msg::NoParent) : nameComment(fn, b),
                       c == NoParentSentinel ? std::string(msg::NoDoc) : nameComment(fn, c), e);
      break;
    }
  }
  return d;
}

static std::string offsetText(size_t offset) {
  char buf[32];
  // Four digits is a minimum width: 12 becomes 0012, while 12345 is printed whole and shifts its
  // line.
  std::snprintf(buf, sizeof buf, "%04zu", offset);
  return buf;
}

static void disassembleInto(std::string& out, const Function& fn) {
  out += base::Format(msg::ListingHeader, fn.Name, fn.Arity, fn.NumLocals, fn.Upvalues.size());
  const std::span<const uint8_t> code(fn.Code);
  for (size_t off = 0; off < code.size();) {
    const uint8_t op = code[off];
    decoded d = decodeOperands(fn, code, off);
    if (!d.error.empty()) {
      out += "  " + offsetText(off) + "  <decode error: " + d.error + ">\n";
      // Leaves out the tables and nested functions of this function as well. Only this call ends;
      // when it is a nested one, the caller goes on with the next nested function.
      return;
    }
    const std::string_view mnemonic = String(static_cast<Op>(op));
    if (!d.operands.empty() && !d.comment.empty()) {
      out += base::Format("  %s  %-20s %-12s ; %s\n", offsetText(off), mnemonic, d.operands,
                          d.comment);
    } else if (!d.operands.empty()) {
      out += base::Format("  %s  %-20s %s\n", offsetText(off), mnemonic, d.operands);
    } else {
      out += "  " + offsetText(off) + "  " + std::string(mnemonic) + "\n";
    }
    // Must match the instruction's full length, or the next round would read operand bytes as
    // opcodes. An instruction at 0 with one u16 operand leads to offset 3.
    off += 1 + d.size;
  }
  if (!fn.Constants.empty()) {
    out += "Constants:\n";
    for (size_t i = 0; i < fn.Constants.size(); ++i) {
      out += base::Format("  %d  %-7s %s\n", i, runtime::TypeName(fn.Constants[i]),
                          formatConstant(fn.Constants[i]));
    }
  }
  if (fn.NumLocals > 0) {
    out += "Locals:\n";
    for (int i = 0; i < fn.NumLocals; ++i) {
      std::string_view n;
      // LocalNames may be shorter than NumLocals, so the index is checked; slots without a name
      // are listed with the temp mark.
      if (static_cast<size_t>(i) < fn.LocalNames.size()) n = fn.LocalNames[i];
      out += base::Format("  %d  %s\n", i, n.empty() ? msg::Temp : n);
    }
  }
  if (!fn.Upvalues.empty()) {
    out += "Upvalues:\n";
    for (size_t i = 0; i < fn.Upvalues.size(); ++i) {
      const UpvalueInfo& u = fn.Upvalues[i];
      out += base::Format("  %d  %s %d  ; %s\n", i, u.IsLocal ? "local" : "upvalue", u.SourceIdx,
                          u.Name);
    }
  }
  for (const auto& nested : fn.NestedFunctions) {
    out += "\n";
    disassembleInto(out, *nested);
  }
}

std::string Disassemble(const Function& fn) {
  std::string out;
  disassembleInto(out, fn);
  return out;
}

// Writes one function as one object and calls itself for nested functions, all into the same
// writer. Begin and End calls must stay paired on every path, the one through a decode error
// included.
static void buildDisassemblyJSON(base::JsonWriter& w, const Function& fn) {
  w.BeginObject();
  w.Key("name");
  w.String(fn.Name);
  w.Key("arity");
  w.Int(fn.Arity);
  w.Key("has_rest");
  w.Bool(fn.HasRest);
  w.Key("num_locals");
  w.Int(fn.NumLocals);
  w.Key("upvalues");
  // An empty list is written as null, not as an empty array; constants, locals and code follow the
  // same rule. Readers of the JSON must accept both forms.
  if (fn.Upvalues.empty()) {
    w.Null();
  } else {
    w.BeginArray();
    for (const UpvalueInfo& u : fn.Upvalues) {
      w.BeginObject();
      w.Key("is_local");
      w.Bool(u.IsLocal);
      w.Key("source_idx");
      w.Int(u.SourceIdx);
      w.Key("name");
      w.String(u.Name);
      w.EndObject();
    }
    w.EndArray();
  }
  w.Key("constants");
  if (fn.Constants.empty()) {
    w.Null();
  } else {
    w.BeginArray();
    for (const runtime::Value& v : fn.Constants) {
      w.BeginObject();
      w.Key("type");
      w.String(runtime::TypeName(v));
      w.Key("display");
      // Unlike the text listing this does not use formatConstant: the "type" key already tells a
      // string from a number, so no quotes are added.
      w.String(runtime::Display(v));
      w.EndObject();
    }
    w.EndArray();
  }
  w.Key("locals");
  if (fn.NumLocals == 0) {
    w.Null();
  } else {
    w.BeginArray();
    for (int i = 0; i < fn.NumLocals; ++i) {
      w.String(static_cast<size_t>(i) < fn.LocalNames.size() ? fn.LocalNames[i] : "");
    }
    w.EndArray();
  }
  w.Key("code");
  if (fn.Code.empty()) {
    w.Null();
  } else {
    w.BeginArray();
    const std::span<const uint8_t> code(fn.Code);
    for (size_t off = 0; off < code.size();) {
      const uint8_t op = code[off];
      decoded d = decodeOperands(fn, code, off);
      w.BeginObject();
      w.Key("offset");
      w.Int(static_cast<int64_t>(off));
      if (!d.error.empty()) {
        w.Key("op");
        w.String(msg::DecodeErrorOp);
        w.Key("operands");
        w.String(d.error);
        w.EndObject();
        // Leaves only the code loop. The array and the object are still closed below, and nested
        // functions are still written, so one broken function does not cut the document short.
        break;
      }
      w.Key("op");
      w.String(String(static_cast<Op>(op)));
      w.Key("operands");
      w.String(d.operands);
      if (!d.comment.empty()) {
        w.Key("comment");
        w.String(d.comment);
      }
      w.EndObject();
      off += 1 + d.size;
    }
    w.EndArray();
  }
  // Here the key is missing when there is nothing to list, in contrast to the null used above.
  if (!fn.NestedFunctions.empty()) {
    w.Key("nested");
    w.BeginArray();
    for (const auto& nested : fn.NestedFunctions) buildDisassemblyJSON(w, *nested);
    w.EndArray();
  }
  w.EndObject();
}

base::Result<std::string> MarshalJSON(const Function& fn) {
  base::JsonWriter w(true);
  buildDisassemblyJSON(w, fn);
  return w.Take();
}

}  // namespace brumo::bytecode
