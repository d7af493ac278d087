// The listings of `brumo compile`: text and JSON, both decoding the code
// through decodeOperands so that they agree instruction by instruction.
#include <cstdio>

#include "internal/base/format.h"
#include "internal/base/json_writer.h"
#include "internal/base/quote.h"
#include "internal/bytecode/bytecode.h"
#include "internal/bytecode/messages.h"

namespace brumo::bytecode {

namespace {

struct decoded {
  std::string operands;
  std::string comment;
  size_t size = 0;  // operand bytes
  std::string error;
};

class reader {
 public:
  explicit reader(std::span<const uint8_t> code) : code(code) {}
  bool u8(uint32_t& v, std::string& err) {
    if (at + 1 > code.size()) return fail(err, msg::U8Cut);
    v = code[at++];
    return true;
  }
  bool u16(uint32_t& v, std::string& err) {
    if (at + 2 > code.size()) return fail(err, msg::U16Cut);
    v = (uint32_t(code[at]) << 8) | code[at + 1];
    at += 2;
    return true;
  }
  bool s16(int32_t& v, std::string& err) {
    if (at + 2 > code.size()) return fail(err, msg::S16Cut);
    v = static_cast<int16_t>((uint16_t(code[at]) << 8) | code[at + 1]);
    at += 2;
    return true;
  }
  size_t consumed() const { return at; }
  size_t left() const { return code.size() - at; }

 private:
  static bool fail(std::string& err, std::string_view m) {
    err = m;
    return false;
  }
  std::span<const uint8_t> code;
  size_t at = 0;
};

}  // namespace

static std::string formatConstant(const runtime::Value& v) {
  if (v.IsString()) return base::Quote(v.Text());
  return runtime::Display(v);
}

static std::string nameComment(const Function& fn, uint32_t index) {
  if (index >= fn.Constants.size()) return std::string(msg::OutOfBounds);
  const runtime::Value& v = fn.Constants[index];
  if (v.IsString()) return base::Quote(v.Text());
  return "";
}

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

static std::string localComment(const Function& fn, uint32_t slot) {
  return slot < fn.LocalNames.size() ? fn.LocalNames[slot] : "";
}

static std::string signedText(int32_t v) { return (v >= 0 ? "+" : "") + std::to_string(v); }

// The operands after the opcode at `code[0]` (code holds the rest of the
// function's code after the opcode byte).
static decoded decodeOperands(const Function& fn, uint8_t op, std::span<const uint8_t> code) {
  decoded d;
  reader r(code);
  uint32_t a = 0, b = 0, c = 0, e = 0;
  int32_t s = 0;
  std::string& err = d.error;
  auto done = [&] {
    d.size = r.consumed();
    return d;
  };
  switch (static_cast<Op>(op)) {
    case OpLoadNil:
    case OpLoadTrue:
    case OpLoadFalse:
    case OpLoadThis:
    case OpLoadIndex:
    case OpLoadIndexSafe:
    case OpStoreIndex:
    case OpAdd:
    case OpSub:
    case OpMul:
    case OpDiv:
    case OpDivGanz:
    case OpMod:
    case OpPow:
    case OpNeg:
    case OpNot:
    case OpEq:
    case OpNeq:
    case OpLt:
    case OpLte:
    case OpGt:
    case OpGte:
    case OpIn:
    case OpPop:
    case OpDup:
    case OpReturn:
    case OpReturnNil:
    case OpSpread:
    case OpTryPop:
    case OpThrow:
    case OpIterInit:
      return done();
    case OpLoadConst:
      if (!r.u16(a, err)) return done();
      d.operands = std::to_string(a);
      d.comment =
          a < fn.Constants.size() ? formatConstant(fn.Constants[a]) : std::string(msg::OutOfBounds);
      return done();
    case OpLoadLocal:
    case OpStoreLocal:
    case OpReassignLocal:
      if (!r.u16(a, err)) return done();
      d.operands = std::to_string(a);
      d.comment = localComment(fn, a);
      return done();
    case OpLoadUpvalue:
    case OpStoreUpvalue:
    case OpReassignUpvalue:
      if (!r.u16(a, err)) return done();
      d.operands = std::to_string(a);
      if (a < fn.Upvalues.size()) d.comment = fn.Upvalues[a].Name;
      return done();
    case OpLoadGlobal:
    case OpStoreGlobal:
    case OpStoreGlobalConst:
    case OpLoadMember:
    case OpLoadMemberSafe:
    case OpStoreMember:
    case OpClassDefine:
    case OpReassignGlobal:
      if (!r.u16(a, err)) return done();
      d.operands = std::to_string(a);
      d.comment = nameComment(fn, a);
      return done();
    case OpLoadBuiltin:
      if (!r.u16(a, err)) return done();
      d.operands = std::to_string(a);
      d.comment = builtinComment(a);
      return done();
    case OpBuildSlice:
    case OpBuildRange: {
      if (!r.u8(a, err)) return done();
      char buf[16];
      std::snprintf(buf, sizeof buf, "0b%c%c", (a & 2) ? '1' : '0', (a & 1) ? '1' : '0');
      d.operands = buf;
      if (a > 3) {
        // More than two bits: all of them, as binary digits.
        std::string bits;
        for (uint32_t x = a; x != 0; x >>= 1) bits.insert(bits.begin(), (x & 1) ? '1' : '0');
        d.operands = "0b" + bits;
      }
      d.comment = flagsComment(a);
      return done();
    }
    case OpJump:
    case OpJumpIfFalse:
    case OpJumpIfTrue:
    case OpJumpIfNil:
      if (!r.s16(s, err)) return done();
      d.operands = signedText(s);
      return done();
    case OpCall:
    case OpNewFromValue:
      if (!r.u8(a, err)) return done();
      d.operands = std::to_string(a);
      return done();
    case OpBuildList:
    case OpBuildMap:
    case OpBuildInterpolation:
    case OpCloseUpvalue:
      if (!r.u16(a, err)) return done();
      d.operands = std::to_string(a);
      return done();
    case OpCallMethod:
    case OpCallSuper:
    case OpCallNative:
    case OpNew:
      if (!r.u16(a, err) || !r.u8(b, err)) return done();
      d.operands = std::to_string(a) + " " + std::to_string(b);
      d.comment = nameComment(fn, a);
      return done();
    case OpCallBuiltin:
      if (!r.u16(a, err) || !r.u8(b, err)) return done();
      d.operands = std::to_string(a) + " " + std::to_string(b);
      d.comment = builtinComment(a);
      return done();
    case OpMakeClosure: {
      if (!r.u16(a, err) || !r.u8(b, err)) return done();
      if (r.left() < 2 * size_t(b)) {
        err = msg::TrailerCut;
        return done();
      }
      d.operands = std::to_string(a) + " " + std::to_string(b);
      if (a < fn.NestedFunctions.size()) d.comment = fn.NestedFunctions[a]->Name;
      std::string pairs;
      for (uint32_t i = 0; i < b; ++i) {
        uint32_t kind = 0, idx = 0;
        (void)r.u8(kind, err);
        (void)r.u8(idx, err);
        if (i > 0) pairs += ", ";
        pairs += (kind != 0 ? "local " : "upvalue ") + std::to_string(idx);
      }
      if (b > 0) d.comment += "  [" + pairs + "]";
      return done();
    }
    case OpTryPush:
      if (!r.s16(s, err) || !r.u16(a, err)) return done();
      d.operands = signedText(s) + " " + std::to_string(a);
      d.comment = localComment(fn, a);
      return done();
    case OpIterNext:
      if (!r.s16(s, err) || !r.u8(a, err)) return done();
      d.operands = signedText(s) + " " + std::to_string(a);
      return done();
    case OpImport:
      if (!r.u16(a, err) || !r.u16(b, err)) return done();
      d.operands = std::to_string(a) + " " + std::to_string(b);
      d.comment = nameComment(fn, a);
      return done();
    case OpBuildClass: {
      if (!r.u16(a, err) || !r.u16(b, err) || !r.u16(c, err) || !r.u16(e, err)) return done();
      auto orDash = [](uint32_t v) {
        return v == NoParentSentinel ? std::string("-") : std::to_string(v);
      };
      d.operands = std::to_string(a) + " " + orDash(b) + " " + orDash(c) + " " + std::to_string(e);
      d.comment =
          base::Format(msg::BuildClassComment, nameComment(fn, a),
                       b == NoParentSentinel ? std::string(msg::NoParent) : nameComment(fn, b),
                       c == NoParentSentinel ? std::string(msg::NoDoc) : nameComment(fn, c), e);
      return done();
    }
    case OpInvalid:
    case opCount:
      break;
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, msg::UnknownOpcode.data(), op);
  err = buf;
  return done();
}

static std::string offsetText(size_t offset) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04zu", offset);
  return buf;
}

static void disassembleInto(std::string& out, const Function& fn) {
  out += base::Format(msg::ListingHeader, fn.Name, fn.Arity, fn.NumLocals, fn.Upvalues.size());
  const std::span<const uint8_t> code(fn.Code);
  for (size_t off = 0; off < code.size();) {
    const uint8_t op = code[off];
    decoded d = decodeOperands(fn, op, code.subspan(off + 1));
    if (!d.error.empty()) {
      out += "  " + offsetText(off) + "  <decode error: " + d.error + ">\n";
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
      decoded d = decodeOperands(fn, op, code.subspan(off + 1));
      w.BeginObject();
      w.Key("offset");
      w.Int(static_cast<int64_t>(off));
      if (!d.error.empty()) {
        w.Key("op");
        w.String(msg::DecodeErrorOp);
        w.Key("operands");
        w.String(d.error);
        w.EndObject();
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
