// Return-kind lifting: a function whose returns mix number families gives
// every call one family. The body is scanned once, on the first call that
// succeeds, and the result is cached in the function value.
#include "internal/runtime/lifting.h"

#include "internal/numbers/mpz.h"
#include "internal/parser/ast.h"
#include "internal/parser/walk.h"
#include "internal/runtime/arith.h"
#include "internal/runtime/eval_support.h"
#include "internal/runtime/interpreter.h"
#include "internal/runtime/messages_interp.h"
#include "internal/runtime/numbers.h"

#include <map>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace brumo::runtime {

using namespace numbers;

namespace imsg = msg::interp;
using zahltyp::Kind;

Kind KindOfValue(const Value& v) {
  switch (v.Kind()) {
    case ValueKind::Ganz:
      return zahltyp::Ganz;
    case ValueKind::Komma:
      return zahltyp::Komma;
    case ValueKind::Dezimal:
      return zahltyp::Dezimal;
    case ValueKind::Boolean:
      return zahltyp::Bool;
    case ValueKind::Nil:
    case ValueKind::Geld:
    case ValueKind::String:
    case ValueKind::List:
    case ValueKind::Map:
    case ValueKind::Range:
    case ValueKind::Bytes:
    case ValueKind::Zeit:
    case ValueKind::Antwort:
    case ValueKind::Fehler:
    case ValueKind::Type:
    case ValueKind::Function:
    case ValueKind::Builtin:
    case ValueKind::Class:
    case ValueKind::Instance:
    case ValueKind::BoundMethod:
    case ValueKind::Module:
      break;
  }
  return zahltyp::Anderes;
}

namespace {

// The names on the scan path: a call of one of them is recursion and
// counts as unknown. A path is named by a number, the same for the same
// names in the same order, so that the memo below can key on it without
// copying the names; membership is one hash look-up.
class ScanPath {
 public:
  explicit ScanPath(const std::set<std::string, std::less<>>& start) {
    for (const std::string& name : start) push(name);
  }
  bool Contains(std::string_view name) const { return onPath.count(name) != 0; }
  uint32_t Id() const { return ids.back(); }
  void push(std::string_view name) {
    const auto [it, fresh] =
        children.try_emplace({ids.empty() ? 0 : ids.back(), name}, uint32_t(children.size() + 1));
    ids.push_back(it->second);
    names.push_back(name);
    onPath.insert(name);
  }
  void pop() {
    onPath.erase(onPath.find(names.back()));
    names.pop_back();
    ids.pop_back();
  }

 private:
  struct childHash {
    size_t operator()(const std::pair<uint32_t, std::string_view>& c) const {
      return std::hash<std::string_view>()(c.second) * 31 + c.first;
    }
  };
  std::unordered_map<std::pair<uint32_t, std::string_view>, uint32_t, childHash> children;
  std::vector<uint32_t> ids;
  std::vector<std::string_view> names;
  std::unordered_multiset<std::string_view> onPath;
};

// Within one top-level scan the resolver is fixed, so a nested scan depends
// only on the callee, the argument kinds and the path; without this memo a
// chain of functions that call the next several times costs fan-out^depth.
using ScanKey = std::tuple<const parser::Block*, const std::vector<parser::FunctionParam>*,
                           std::vector<Kind>, uint32_t>;
using ScanMemo = std::map<ScanKey, ReturnKindScan>;

ReturnKindScan scanWithMemo(const std::vector<parser::FunctionParam>* params,
                            const parser::Block* body, std::span<const Kind> argKinds,
                            const ReturnKindResolver& resolve, ScanPath& path, ScanMemo& memo);

struct ScanState {
  Kind joined = zahltyp::Unbekannt;
  bool wall = false;
  bool nichtZahl = false;
  bool done() const { return wall || nichtZahl; }
};

// The scan scope: parameter kinds, local kinds and the names on the path.
class RückgabeEnv final : public zahltyp::Env {
 public:
  RückgabeEnv(const std::vector<parser::FunctionParam>* params, std::span<const Kind> argKinds,
              const ReturnKindResolver& resolve, ScanPath& path, ScanMemo& memo)
      : resolve(resolve), path(path), memo(memo) {
    if (params == nullptr) return;
    for (size_t i = 0; i < params->size() && i < argKinds.size(); ++i) {
      this->params[(*params)[i].Name] = argKinds[i];
    }
  }

  Kind VarKind(std::string_view name) override {
    if (auto it = lokale.find(name); it != lokale.end()) return it->second;
    if (auto it = params.find(name); it != params.end()) return it->second;
    return zahltyp::Unbekannt;
  }

  Kind CallReturnKind(std::string_view name, std::span<const Kind> args) override {
    if (path.Contains(name)) return zahltyp::Unbekannt;
    ResolvedFunction f = resolve(name);
    if (f.Body == nullptr) return zahltyp::Unbekannt;
    path.push(name);
    ScanKey key{f.Body, f.Params, std::vector<Kind>(args.begin(), args.end()), path.Id()};
    ReturnKindScan r;
    if (auto it = memo.find(key); it != memo.end()) {
      r = it->second;
    } else {
      r = scanWithMemo(f.Params, f.Body, args, resolve, path, memo);
      memo.emplace(std::move(key), r);
    }
    path.pop();
    return r.Wall ? zahltyp::Unbekannt : r.Joined;
  }

  void scanStmt(const parser::Statement* s, ScanState& st);

 private:
  void scanReturn(const parser::ReturnStatement& r, ScanState& st);

  std::unordered_map<std::string_view, Kind> params;
  std::map<std::string, Kind, std::less<>> lokale;
  const ReturnKindResolver& resolve;
  ScanPath& path;
  ScanMemo& memo;
};

// The returns of s and the local declarations before them, in order,
// through blocks, branches, loops, switch cases and try blocks; nested
// functions and expressions are not entered. Stops once the result is
// settled.
void RückgabeEnv::scanStmt(const parser::Statement* s, ScanState& st) {
  struct Scan : parser::Visitor {
    RückgabeEnv& env;
    ScanState& st;
    Scan(RückgabeEnv& env, ScanState& st) : env(env), st(st) {}

    parser::Visit Pre(const parser::Node& n) {
      using parser::NodeKind;
      if (st.done()) return parser::Visit::Stop;
      switch (n.Kind) {
        case NodeKind::VarDecl: {
          const auto* d = static_cast<const parser::VarDecl*>(&n);
          if (!d->Name.empty() && d->Value) {
            env.lokale[d->Name] = zahltyp::ExprKind(d->Value.get(), &env);
          }
          return parser::Visit::Skip;
        }
        case NodeKind::ReturnStatement:
          env.scanReturn(static_cast<const parser::ReturnStatement&>(n), st);
          return parser::Visit::Skip;
        default:  // IsNestingStatement names every kind
          return parser::IsNestingStatement(n.Kind) ? parser::Visit::Children : parser::Visit::Skip;
      }
    }
  };
  Scan scan(*this, st);
  parser::Walk(s, scan);
}

void RückgabeEnv::scanReturn(const parser::ReturnStatement& r, ScanState& st) {
  if (r.Value == nullptr) return;
  const Kind k = zahltyp::ExprKind(r.Value.get(), this);
  if (!zahltyp::IstZahl(k)) {
    st.nichtZahl = true;
    return;
  }
  if (st.joined == zahltyp::Unbekannt) {
    st.joined = k;
    return;
  }
  zahltyp::KindResult j = zahltyp::Join(st.joined, k);
  if (!j.Ok) {
    st.wall = true;
    return;
  }
  st.joined = j.K;
}

ReturnKindScan scanWithMemo(const std::vector<parser::FunctionParam>* params,
                            const parser::Block* body, std::span<const Kind> argKinds,
                            const ReturnKindResolver& resolve, ScanPath& path, ScanMemo& memo) {
  if (body == nullptr) return {};
  RückgabeEnv env(params, argKinds, resolve, path, memo);
  ScanState st;
  env.scanStmt(body, st);
  if (st.nichtZahl) return {};
  if (st.wall) return {zahltyp::Unbekannt, true};
  return {st.joined, false};
}

}  // namespace

ReturnKindScan ScanReturnKinds(const std::vector<parser::FunctionParam>* params,
                               const parser::Block* body, std::span<const Kind> argKinds,
                               const ReturnKindResolver& resolve,
                               const std::set<std::string, std::less<>>& besucht) {
  ScanMemo memo;
  ScanPath path(besucht);
  return scanWithMemo(params, body, argKinds, resolve, path, memo);
}

Value CoerceReturn(const Value& v, Kind target) {
  if (!v.IsGanz()) return v;
  if (target == zahltyp::Komma) return NewKomma(GanzToFloat(v));
  if (target == zahltyp::Dezimal) return NewDezimal(ToDezimal(v));
  return v;
}

EvalResult<Value> HebeRückgabe(Function& fn, Value result, std::span<const Value> args,
                               const ReturnKindResolver& resolve,
                               const std::function<EvalError()>& wall) {
  if (!fn.rkBerechnet) {
    std::vector<Kind> kinds;
    kinds.reserve(args.size());
    for (const Value& a : args) kinds.push_back(KindOfValue(a));
    std::set<std::string, std::less<>> besucht{std::string(fn.Name)};
    ReturnKindScan r = ScanReturnKinds(fn.Params, fn.Body, kinds, resolve, besucht);
    fn.rkZiel = r.Joined;
    fn.rkWall = r.Wall;
    fn.rkBerechnet = true;
  }
  if (fn.rkWall) return wall();
  if (fn.rkZiel == zahltyp::Komma || fn.rkZiel == zahltyp::Dezimal) {
    return CoerceReturn(result, static_cast<Kind>(fn.rkZiel));
  }
  return result;
}

}  // namespace brumo::runtime
