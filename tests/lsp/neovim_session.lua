-- Neovim's own LSP client on a native document, headless: waits for the
-- server's first diagnostic and asks for completion at a place, then
-- writes what it got to OUT, one value a line. Neovim 0.7 and later.
local server, clangd, document, out = os.getenv('SERVER'), os.getenv('CLANGD'), os.getenv('DOCUMENT'), os.getenv('OUT')
local line, character = tonumber(os.getenv('LINE')), tonumber(os.getenv('CHARACTER'))
local lines = {}
local function finish()
  local file = io.open(out, 'w')
  file:write(table.concat(lines, '\n'), '\n')
  file:close()
  vim.cmd('qall!')
end

vim.cmd('edit ' .. vim.fn.fnameescape(document))
local buffer = vim.api.nvim_get_current_buf()
vim.bo[buffer].filetype = 'c'
local id = vim.lsp.start_client({
  name = 'xlatsrc-lsp',
  cmd = { server, '--clangd', clangd },
  root_dir = vim.fn.fnamemodify(document, ':h'),
})
vim.lsp.buf_attach_client(buffer, id)

if not vim.wait(20000, function() return #vim.diagnostic.get(buffer) > 0 end, 20) then
  table.insert(lines, 'no diagnostic')
  return finish()
end
local diagnostic = vim.diagnostic.get(buffer)[1]
-- Neovim counts columns in bytes of the buffer.
table.insert(lines, string.format('%d:%d-%d:%d %s', diagnostic.lnum, diagnostic.col, diagnostic.end_lnum,
                                  diagnostic.end_col, diagnostic.message))

local client = vim.lsp.get_client_by_id(id)
local reply = client.request_sync('textDocument/completion', {
  textDocument = { uri = vim.uri_from_bufnr(buffer) },
  position = { line = line, character = character },
}, 20000, buffer)
local items = reply and reply.result and (reply.result.items or reply.result) or {}
for _, item in ipairs(items) do table.insert(lines, 'item ' .. item.label) end
finish()
