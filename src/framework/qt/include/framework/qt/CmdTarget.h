#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <unordered_map>
#include <vector>

// Something commands are routed to: a table of handlers, one per command, and a
// table of update queries that decide whether a command is enabled.
class CCmdTarget
{
public:
    virtual ~CCmdTarget() = default;

    // Carries out nID; false when this target has no handler for it.
    virtual bool OnCmdMsg(unsigned nID);
    virtual bool HasHandler(unsigned nID) const { return m_handlers.contains(nID); }
    // The enabled state this target decides for nID, if it decides one.
    virtual std::optional<bool> OnUpdateCmdUI(unsigned nID) const;
    // The check mark this target decides for nID, if it decides one.
    virtual std::optional<bool> OnUpdateCheck(unsigned nID) const;

protected:
    void MapCommand(unsigned nID, std::function<void()> fnHandler);
    void MapUpdate(unsigned nID, std::function<bool()> fnEnabled);
    void MapCheck(unsigned nID, std::function<bool()> fnChecked);

private:
    std::unordered_map<unsigned, std::function<void()>> m_handlers;
    std::unordered_map<unsigned, std::function<bool()>> m_updates;
    std::unordered_map<unsigned, std::function<bool()>> m_checks;
};

// A target that only answers update queries through a function (a document
// whose enabling lives in plain C++).
class CUpdateOnlyTarget final : public CCmdTarget
{
public:
    using Query = std::function<std::optional<bool>(unsigned)>;
    explicit CUpdateOnlyTarget(Query fnQuery) : m_fnQuery(std::move(fnQuery)) {}
    std::optional<bool> OnUpdateCmdUI(unsigned nID) const override { return m_fnQuery(nID); }

private:
    Query m_fnQuery;
};

// The targets one command passes, in order (active view, its document, the
// frame, the application). An update query anywhere on the route decides the
// enabled state; without one, a command is enabled when some target handles it.
// A disabled command is never carried out.
class CCommandRoute
{
public:
    CCommandRoute(std::initializer_list<CCmdTarget*> targets);
    explicit CCommandRoute(std::vector<CCmdTarget*> targets);

    bool IsEnabled(unsigned nID) const;
    // Whether the command's item carries a check mark (none when nobody says).
    bool IsChecked(unsigned nID) const;
    // True when a handler ran.
    bool Execute(unsigned nID) const;

private:
    std::vector<CCmdTarget*> m_targets;   // nulls left out
};
