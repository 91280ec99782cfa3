// The order templates are built in: each after the templates it places and those its fields
// refer to, with the loops between them reported.
#include "platform/content/ContentParts.h"

#include <set>

namespace engine::content {

// Splits a reference into a template path and an optional component type. With a template
// "props/lamp", "props/lamp" gives that path and an empty type, and "props/lamp/Light" gives the
// type "Light". On failure it returns null and leaves PATH and TYPE as they were; the pointer
// returned belongs to STATE.
const TemplateFile* FindTemplateRef(const State& state, std::string_view rest, std::string& path, std::string& type) {
    // The whole text is tried first, so a template whose own path has a slash is not cut in two.
    if (const auto found = state.templates.find(rest); found != state.templates.end()) {
        path = found->first;
        type.clear();
        return &found->second;
    }
    const std::size_t slash = rest.rfind('/');
    if (slash == std::string_view::npos) return nullptr;
    if (const auto found = state.templates.find(rest.substr(0, slash)); found != state.templates.end()) {
        path = found->first;
        type = std::string(rest.substr(slash + 1));
        return &found->second;
    }
    return nullptr;
}

namespace {

// One thing a template needs built before it. The pointer is the place in the dependent template's
// file, kept for the loop message.
struct Edge {
    std::string to;
    std::string pointer;
    bool instance;  // else a field refers to it
};

// Walks a field's type and its JSON side by side, collecting references at any depth of lists and
// records. Values of the wrong shape are passed over without a report.
void ScanValue(const State& state, const ValueType& type, const Json& v, const std::string& pointer, std::vector<Edge>& out) {
    switch (type.kind) {
        case ValueKind::Ref:
            if (v.is_string() && v.get_ref<const std::string&>().starts_with("template:")) {
                std::string path, component;
                // A reference that finds no template adds no edge, so the search below meets known
                // templates only. The component is dropped, since the whole template has to exist
                // first.
                if (FindTemplateRef(state, std::string_view(v.get_ref<const std::string&>()).substr(9), path, component)) {
                    out.push_back({path, pointer, false});
                }
            }
            break;
        case ValueKind::List:
            if (v.is_array()) {
                for (std::size_t i = 0; i < v.size(); ++i) ScanValue(state, *type.element, v[i], At(pointer, i), out);
            }
            break;
        case ValueKind::Record:
            if (v.is_object()) {
                for (const auto& item : v.items()) {
                    if (const FieldInfo* field = type.FindField(item.key())) {
                        ScanValue(state, *field->type, item.value(), At(pointer, item.key()), out);
                    }
                }
            }
            break;
        default: break;
    }
}

// What a template needs built before it: the templates it places, and those its fields refer to.
void ScanObject(const State& state, const Json& v, const std::string& pointer, int depth, std::vector<Edge>& out) {
    // Counting starts at 1 for the template's root, so objects nested deeper than kMaxDepth add no
    // edges.
    if (!v.is_object() || depth > kMaxDepth) return;
    if (const auto t = v.find("template"); t != v.end()) {
        if (t->is_string() && state.templates.count(t->get_ref<const std::string&>())) {
            out.push_back({t->get<std::string>(), At(pointer, "template"), true});
        }
        // Beside a "template" key, components and children are not scanned.
        return;
    }
    if (const auto components = v.find("components"); components != v.end() && components->is_array()) {
        for (std::size_t i = 0; i < components->size(); ++i) {
            const Json& c = (*components)[i];
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
            const TypeInfo* type = TypeRegistry::Find(c["type"].get_ref<const std::string&>());
            if (!type) continue;
            ScanValue(state, type->record, c, At(At(pointer, "components"), i), out);
        }
    }
    if (const auto children = v.find("children"); children != v.end() && children->is_array()) {
        for (std::size_t i = 0; i < children->size(); ++i) {
            ScanObject(state, (*children)[i], At(At(pointer, "children"), i), depth + 1, out);
        }
    }
}

}  // namespace

// A depth-first search that appends a template once all its edges have been followed, which puts
// it after what it needs. Templates named in a reported loop are left out of the result.
std::vector<std::string> OrderTemplates(const State& state, Problems& problems) {
    std::map<std::string, std::vector<Edge>, std::less<>> edges;
    for (const auto& entry : state.templates) {
        const std::string& path = entry.first;
        // Creates an entry even for a template without a document; the lookups by edge.to below
        // dereference their result unchecked and rely on it.
        std::vector<Edge>& out = edges[path];
        if (entry.second.doc) ScanObject(state, *entry.second.doc, "", 1, out);
        // A template's fields may refer to the template itself, so such an edge is no loop.
        // Placing itself stays and is reported as a cycle.
        std::erase_if(out, [&](const Edge& e) { return !e.instance && e.to == path; });
    }
    // Open means on the stack now, so an edge to an Open template closes a loop. New has to stay
    // first: it is the zero value marks[...] creates.
    enum class Mark { New, Open, Done };
    std::map<std::string, Mark, std::less<>> marks;
    std::set<std::string, std::less<>> looped;
    std::vector<std::string> order;
    // NODE points at a key of EDGES, which stays put because the map is not changed during the
    // search.
    struct Frame {
        const std::string* node;
        std::size_t next;
    };
    // Iterative: a chain of thousands of templates must not exhaust the stack.
    for (const auto& [start, unused] : edges) {
        if (marks[start] != Mark::New) continue;
        std::vector<Frame> stack{{&start, 0}};
        marks[start] = Mark::Open;
        while (!stack.empty()) {
            const std::string& node = *stack.back().node;
            const std::vector<Edge>& out = edges.find(node)->second;
            if (stack.back().next == out.size()) {
                marks[node] = Mark::Done;
                order.push_back(node);
                stack.pop_back();
                continue;
            }
            // The index moves on before the push below, which may reallocate the stack. NEXT - 1
            // is therefore the edge a frame is following.
            const Edge& edge = out[stack.back().next++];
            Mark& mark = marks[edge.to];
            if (mark == Mark::New) {
                mark = Mark::Open;
                stack.push_back({&edges.find(edge.to)->first, 0});
            } else if (mark == Mark::Open) {
                // The search needs no end test, because an Open template is on the stack.
                std::size_t first = 0;
                while (*stack[first].node != edge.to) ++first;
                // Starts with the template that closes the loop so that the chain reads round:
                // with a to b to c and back to a, found at c, it prints "c -> a -> b -> c".
                std::vector<std::string> chain{node};
                bool allInstances = edge.instance;
                for (std::size_t i = first; i < stack.size(); ++i) {
                    chain.push_back(*stack[i].node);
                    looped.insert(*stack[i].node);
                    // The top frame is left out here because its edge is EDGE, which set the
                    // starting value.
                    if (i + 1 < stack.size()) allInstances = allInstances && edges.find(*stack[i].node)->second[stack[i].next - 1].instance;
                }
                const Report report(problems, state.templates.find(node)->second.file);
                if (allInstances) {
                    report(edge.pointer, "template cycle " + JoinWith(chain, " -> "));
                } else {
                    report(edge.pointer, "templates refer to each other in a loop " + JoinWith(chain, " -> ") +
                                             " (a template may refer only to templates that do not lead back to it)");
                }
            }
        }
    }
    std::erase_if(order, [&](const std::string& path) { return looped.count(path) > 0; });
    return order;
}

}  // namespace engine::content
