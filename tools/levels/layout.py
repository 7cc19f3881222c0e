import sys
def make(path, name, rows, groups=(), left=6, top=3):
    w=len(rows[0])
    for i,r in enumerate(rows):
        assert len(r)==w, (i, r, len(r), w)
    grid=[" "*32 for _ in range(24)]
    for y,r in enumerate(rows):
        line=list(grid[top+y]); line[left:left+w]=list(r); grid[top+y]="".join(line)
    pos={}
    for y,row in enumerate(grid):
        for x,ch in enumerate(row):
            pos.setdefault(ch,[]).append((x,y))
    glines=[]
    for g in groups:  # list of (layer, ch, index) or (layer,x,y) in local coords
        ents=[]
        for (layer,x,y) in g:
            ents.append("%s(%d,%d)"%(layer,x+left+1,y+top+1))
        glines.append("{"+", ".join(ents)+"}")
    open(path,"w").write(name+"\n"+"\n".join(grid)+"\n"+"".join(l+"\n" for l in glines))
    return pos
