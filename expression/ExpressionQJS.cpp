#include "expression/ExpressionQJS.h"

#include "core/CoreException.h"
#include "expression/ExpressionTexts.h"

#include <QCoreApplication>
#include <QHash>
#include <QJSEngine>
#include <QJSValue>
#include <QThread>
#include <QThreadStorage>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace TarvoInstaller {
namespace Expression {

namespace {

// Made once per engine. It freezes every built-in object and prototype (also those no global
// name reaches, such as the iterator and generator prototypes), so no evaluation can change
// what a later one sees, and notes the global object's own properties as the engine made them.
// It returns two functions: "prepare" puts the global object back into that state with the
// given variables on top (false when a script has made that impossible), and "run" runs a
// text as global code through an eval captured here, so a script that rebinds "eval" cannot
// change how later texts run; a thrown value of any kind (not only an Error) is a failure.
constexpr char setupSource[] = R"JS((function (global, evaluate) {
  'use strict';
  var O = Object, names = O.getOwnPropertyNames, symbols = O.getOwnPropertySymbols,
      describe = O.getOwnPropertyDescriptor, define = O.defineProperty,
      prototypeOf = O.getPrototypeOf, setPrototypeOf = O.setPrototypeOf, freeze = O.freeze,
      is = O.is, SetType = Set, MapType = Map;
  var keysOf = function (o) { return names(o).concat(symbols(o)); };
  var own = keysOf(global), originals = new SetType(own), descriptors = new MapType();
  var globalPrototype = prototypeOf(global);
  var seen = new SetType(), pending = [];
  var add = function (v) {
    if (((typeof v === 'object' && v !== null) || typeof v === 'function') && v !== global
        && !seen.has(v)) {
      seen.add(v);
      pending.push(v);
    }
  };
  var addDescriptor = function (d) { if (d) { add(d.value); add(d.get); add(d.set); } };
  var i, k, o, keys;
  for (i = 0; i < own.length; ++i) {
    descriptors.set(own[i], describe(global, own[i]));
    addDescriptor(descriptors.get(own[i]));
  }
  add(globalPrototype);
  var hidden = ['(function* () {})', '(function* () {})()', '[][Symbol.iterator]()',
    '""[Symbol.iterator]()', 'new Map()[Symbol.iterator]()', 'new Set()[Symbol.iterator]()',
    '(async function () {})', '(function () { "use strict"; return arguments; })()'];
  for (i = 0; i < hidden.length; ++i) {
    try { add(evaluate(hidden[i])); } catch (e) { /* not in this engine */ }
  }
  while (pending.length) {
    o = pending.pop();
    add(prototypeOf(o));
    keys = keysOf(o);
    for (k = 0; k < keys.length; ++k)
      addDescriptor(describe(o, keys[k]));
  }
  seen.forEach(function (v) { freeze(v); });
  var same = function (a, b) {
    return a !== undefined && is(a.value, b.value) && a.get === b.get && a.set === b.set
      && a.writable === b.writable && a.enumerable === b.enumerable
      && a.configurable === b.configurable;
  };
  var prepare = function (variableNames, variableValues) {
    try {
      var wanted = new SetType(variableNames), current = keysOf(global), j;
      if (prototypeOf(global) !== globalPrototype)
        setPrototypeOf(global, globalPrototype);
      for (j = 0; j < current.length; ++j) {
        if (!originals.has(current[j]) && !wanted.has(current[j]))
          delete global[current[j]];
      }
      for (j = 0; j < own.length; ++j) {
        if (!wanted.has(own[j]) && !same(describe(global, own[j]), descriptors.get(own[j])))
          define(global, own[j], descriptors.get(own[j]));
      }
      for (j = 0; j < variableNames.length; ++j) {
        // The engine's permanent globals (undefined, NaN, Infinity) cannot be shadowed.
        var original = descriptors.get(variableNames[j]);
        if (original === undefined || original.configurable)
          define(global, variableNames[j], { value: variableValues[j], writable: true,
            enumerable: true, configurable: true });
      }
      return true;
    } catch (e) {
      return false;
    }
  };
  var run = function (source) {
    try { return { ok: true, value: evaluate(source) }; }
    catch (e) { return { ok: false, error: e }; }
  };
  return { prepare: prepare, run: run };
}))JS";

std::atomic<int>& TimeLimit()
{
    static std::atomic<int> milliseconds{ ExpressionQJS::defaultTimeLimit };
    return milliseconds;
}

// Interrupts the engine when an evaluation runs past its deadline. One per engine: armed
// before each evaluation and disarmed after it, so no thread is started per evaluation.
class Watchdog
{
public:
    explicit Watchdog(QJSEngine& engine)
        : engine(engine)
        , thread([this] { Watch(); })
    {
    }
    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        wake.notify_one();
        thread.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    void Arm(std::chrono::milliseconds limit)
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            deadline = std::chrono::steady_clock::now() + limit;
            armed = true;
            fired = false;
        }
        wake.notify_one();
    }

    // True when the evaluation was interrupted; the engine can run again afterwards.
    bool Disarm()
    {
        bool interrupted = false;
        {
            const std::lock_guard<std::mutex> lock(mutex);
            armed = false;
            interrupted = fired;
            fired = false;
        }
        if (interrupted)
            engine.setInterrupted(false);
        return interrupted;
    }

private:
    void Watch()
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (!stopping)
        {
            if (!armed)
            {
                wake.wait(lock);
                continue;
            }
            if (wake.wait_until(lock, deadline) == std::cv_status::timeout && armed
                && std::chrono::steady_clock::now() >= deadline)
            {
                engine.setInterrupted(true);
                fired = true;
                armed = false;
            }
        }
    }

    QJSEngine& engine;
    std::mutex mutex;
    std::condition_variable wake;
    std::chrono::steady_clock::time_point deadline;
    bool armed = false;
    bool fired = false;
    bool stopping = false;
    // Started last, when everything it reads is in place.
    std::thread thread;
};

struct ThreadEngine
{
    ThreadEngine()
        : watchdog(engine)
    {
        const QJSValue setup = engine.evaluate(QString::fromLatin1(setupSource))
                                   .call(QJSValueList{ engine.globalObject(),
                                       engine.globalObject().property(QStringLiteral("eval")) });
        if (setup.isError())
            throw Core::CoreException(setup.toString());
        prepare = setup.property(QStringLiteral("prepare"));
        runner = setup.property(QStringLiteral("run"));
    }

    QJSEngine engine;
    // Declared after the engine: stopped and released before it.
    Watchdog watchdog;
    QJSValue prepare;
    QJSValue runner;
};

QThreadStorage<ThreadEngine*>& Engines()
{
    static QThreadStorage<ThreadEngine*> engines;
    return engines;
}

// The main thread's engine goes with the application object instead of at static
// destruction, when the script runtime may no longer be usable.
void ReleaseMainThreadEngine()
{
    if (Engines().hasLocalData())
        Engines().setLocalData(nullptr);
}

ThreadEngine& EngineOfThisThread()
{
    if (!Engines().hasLocalData())
    {
        Engines().setLocalData(new ThreadEngine);
        const QCoreApplication* application = QCoreApplication::instance();
        if (application && application->thread() == QThread::currentThread())
            qAddPostRoutine(ReleaseMainThreadEngine);
    }
    return *Engines().localData();
}

QJSValue ToScriptValue(const QVariant& value)
{
    switch (static_cast<int>(value.type()))
    {
    case QMetaType::Bool:
        return QJSValue(value.toBool());
    case QMetaType::Int:
        return QJSValue(value.toInt());
    case QMetaType::Double:
        return QJSValue(value.toDouble());
    case QMetaType::QString:
        return QJSValue(value.toString());
    // Wider integers are numbers too (a script number holds them up to 2^53 exactly).
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QJSValue(value.toDouble());
    default:
        return QJSValue(QJSValue::UndefinedValue);
    }
}

// What earlier evaluations left behind goes, the engine's own globals get back what they
// were, and the variables are set on top (a variable may shadow a built-in name).
bool PrepareGlobals(ThreadEngine& thread, const QHash<QString, QVariant>& variables)
{
    QJSValue names = thread.engine.newArray(static_cast<uint>(variables.size()));
    QJSValue values = thread.engine.newArray(static_cast<uint>(variables.size()));
    quint32 index = 0;
    for (auto it = variables.cbegin(); it != variables.cend(); ++it, ++index)
    {
        names.setProperty(index, it.key());
        values.setProperty(index, ToScriptValue(it.value()));
    }
    return thread.prepare.call(QJSValueList{ names, values }).toBool();
}

} // namespace

void ExpressionQJS::Initialize(const QString& newExpression,
    const QHash<QString, QVariant>& newVariables)
{
    expression = newExpression;
    variables = newVariables;
}

bool ExpressionQJS::Compile()
{
    result = QVariant();
    errorMessage.clear();
    if (expression.isEmpty())
        return false;
    try
    {
        return Evaluate();
    }
    catch (const Core::CoreException& exception)
    {
        result = QVariant();
        errorMessage = QString::fromLatin1(Texts::exceptionCaught) + exception.GetReason();
        return false;
    }
}

bool ExpressionQJS::Evaluate()
{
    ThreadEngine* thread = &EngineOfThisThread();
    if (!PrepareGlobals(*thread, variables))
    {
        // A script made the globals impossible to restore (a property it made permanent, a
        // global object it closed): this thread starts over with a new engine.
        Engines().setLocalData(new ThreadEngine);
        thread = Engines().localData();
        if (!PrepareGlobals(*thread, variables))
            throw Core::CoreException(QStringLiteral("the script engine cannot be prepared"));
    }

    const int limit = TimeLimit().load();
    thread->watchdog.Arm(std::chrono::milliseconds(limit));
    const QJSValue outcome = thread->runner.call(QJSValueList{ QJSValue(expression) });
    if (thread->watchdog.Disarm())
    {
        errorMessage = QString::fromLatin1(Texts::interrupted).arg(limit);
        return false;
    }
    if (outcome.isError() || !outcome.property(QStringLiteral("ok")).toBool())
    {
        const QJSValue error =
            outcome.isError() ? outcome : outcome.property(QStringLiteral("error"));
        errorMessage = QString::fromLatin1(Texts::scriptError) + error.toString();
        return false;
    }
    result = outcome.property(QStringLiteral("value")).toVariant();
    return true;
}

void ExpressionQJS::SetTimeLimit(int milliseconds)
{
    TimeLimit().store(milliseconds > 0 ? milliseconds : defaultTimeLimit);
}

QVariant ExpressionQJS::Value()
{
    return result;
}

void ExpressionQJS::SetExpression(const QString& newExpression)
{
    expression = newExpression;
}

QString ExpressionQJS::GetExpression()
{
    return expression;
}

void ExpressionQJS::SetVariable(const QString& name, const QVariant& value)
{
    variables.insert(name, value);
}

QVariant ExpressionQJS::GetVariable(const QString& name)
{
    return variables.value(name);
}

bool ExpressionQJS::IsVariableSet(const QString& name)
{
    return variables.contains(name);
}

QHash<QString, QVariant> ExpressionQJS::GetVariables()
{
    return variables;
}

QString ExpressionQJS::GetErrorMessage()
{
    return errorMessage;
}

} // namespace Expression
} // namespace TarvoInstaller
